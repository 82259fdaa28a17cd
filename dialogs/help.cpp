// Help and the About box.

#include "core/program.h"
#include "dialogs/dialogs.h"

namespace velmora {

namespace {

void helpClick(Program& p, int) { p.desk.showHelp(); }

// Loads the About box if needed, brings it forward and puts the focus on OK.
void aboutClick(Program& p, int) {
    p.showForm("frmMe");
    p.desk.setFocus("frmMe.cmdOK");
}

void aboutOkClick(Program& p, int) { p.unloadForm("frmMe"); }

}  // namespace

void registerDialogs(Registry& r) {
    registerMemoryDialogs(r);
    r.add({"frmMain.mnuHelpHelp", Event::Click, helpClick});
    r.add({"frmMain.mnuHelpIndex", Event::Click, helpClick});
    r.add({"frmMain.mnuHelpVer", Event::Click, aboutClick});
    r.add({"frmMain.Label1", Event::Click, aboutClick});
    r.add({"frmMe.cmdOK", Event::Click, aboutOkClick, {}, Output::None, "OK: バージョン情報を閉じる (Esc)"});
}

}  // namespace velmora
