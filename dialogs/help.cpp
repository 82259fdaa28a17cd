// Help and the About box.

#include "core/program.h"
#include "dialogs/dialogs.h"

namespace velmora {

namespace {

void showHelp(Program& p, int) { p.desk.showHelp(); }

// Loads the About box if needed, brings it forward and puts the focus on OK.
void showAbout(Program& p, int) {
    p.showForm("frmMe");
    p.desk.setFocus("frmMe.cmdOK");
}

void closeAboutClick(Program& p, int) { p.unloadForm("frmMe"); }

}  // namespace

void registerDialogs(Registry& r) {
    registerMemoryDialogs(r);
    r.add({"frmMain.mnuHelpHelp", Event::Click, showHelp});
    r.add({"frmMain.mnuHelpIndex", Event::Click, showHelp});
    r.add({"frmMain.mnuHelpVer", Event::Click, showAbout});
    r.add({"frmMain.Label1", Event::Click, showAbout});
    r.add({"frmMe.cmdOK", Event::Click, closeAboutClick, {}, Output::None, "OK: バージョン情報を閉じる (Esc)"});
}

}  // namespace velmora
