#pragma once
// Loading a matrix file into the A text (menu "ファイルの読み込み", dialog
// frmLoad) and saving the A text as a matrix file (menu "結果の保存",
// dialog frmSave).

#include <string>

#include "core/registry.h"

namespace velmora {

class Program;

void registerFiles(Registry& registry);

// The load operation of frmLoad (its OK button and a double-click in its file list).
void loadSelectedFile(Program& p);
// The save operation of frmSave (its OK button).
void saveTypedFile(Program& p);

}  // namespace velmora
