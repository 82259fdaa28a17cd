#pragma once
// Loading a matrix file into the A text (menu "ファイルの読み込み", dialog
// frmLoad) and saving the A text as a matrix file (menu "結果の保存",
// dialog frmSave).

#include <string>
#include <vector>

#include "core/registry.h"

namespace velmora {

class Program;

void registerFiles(Registry& registry);

// The load operation of frmLoad (its OK button and a double-click in its file list).
void loadOkClick(Program& p, int keyCode);
// Files dropped on the main window: one .mat file is loaded into A exactly as
// the load dialog loads it (folder remembered, caption); several files, a
// folder or another kind of file give a message and change nothing.
void dropFiles(Program& p, const std::vector<std::string>& paths);
// The save operation of frmSave (its OK button).
void saveOkClick(Program& p, int keyCode);

}  // namespace velmora
