#include "files/files.h"

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "core/messages.h"
#include "core/program.h"
#include "files/listing.h"
#include "files/matfile.h"
#include "files/problem.h"

namespace velmora {

namespace {

constexpr const char* kDirLoad = "frmLoad.dirLoad";
constexpr const char* kFileLoad = "frmLoad.fileLoad";
constexpr const char* kDirSave = "frmSave.dirSave";
constexpr const char* kFileSave = "frmSave.fileSave";
constexpr const char* kFname = "frmSave.txtFname";

// Points a folder list at a folder (its nearest existing parent when it is
// gone) and runs the list's Change handler, which the file list follows.
void setFolder(Program& p, const std::string& dirList, const std::string& folder) {
    p.desk.setListPath(dirList, existingFolder(folder));
    p.dispatch(dirList, Event::Change);
}

void followFolder(Program& p, const std::string& dirList, const std::string& fileList) {
    p.desk.setListPath(fileList, p.desk.listPath(dirList));
}

void openLoadClick(Program& p, int) {
    p.showForm("frmLoad");
    setFolder(p, kDirLoad, p.ws.appPath);
    p.desk.setFocus(kFileLoad);
}

void openSaveClick(Program& p, int) {
    p.showForm("frmSave");
    setFolder(p, kDirSave, p.ws.appPath);
    p.desk.setFocus(kFname);
}

// The file list gets the focus: the selected name up to its first "." goes
// into the name box (a name without "." whole; no selection leaves the box
// as it is), and the focus moves on to the name box.
void fileSaveGotFocus(Program& p, int) {
    const std::string name = p.desk.listSelection(kFileSave);
    if (!name.empty()) p.setText(kFname, name.substr(0, name.find('.')));
    p.desk.setFocus(kFname);
}

}  // namespace

namespace {

// Loads the file `name` of `folder` into the A text. A file that cannot be
// opened (none chosen, gone since it was listed, unreadable) changes nothing
// but appPath: one message naming the file and the reason, and false. A step
// that fails later is reported once, with its reason.
bool loadIntoA(Program& p, const std::string& folder, const std::string& name) {
    p.ws.appPath = folder;
    const std::string path = joinFolder(folder, name);
    if (auto problem = readProblem(path, !name.empty())) {
        p.message(fileErrorText(name.empty() ? folder : path, *problem), msg::kLoadTitle, Icon::Exclamation);
        return false;
    }
    bool reported = false;
    const std::string text = readMatrixFile(path, [&] {
        const int error = errno;
        if (!reported) p.message(fileErrorText(path, fileProblem(path, false, error)), msg::kLoadTitle, Icon::Exclamation);
        reported = true;
    });
    p.setTextA(text);
    p.desk.setCaption("frmMain", p.ws.mainCaption + ": " + name);
    return true;
}

}  // namespace

void loadOkClick(Program& p, int) {
    if (!loadIntoA(p, p.desk.listPath(kDirLoad), p.desk.listSelection(kFileLoad))) {
        // The dialog stays, its lists shown anew (a vanished file is gone from them).
        setFolder(p, kDirLoad, p.desk.listPath(kDirLoad));
        p.desk.setFocus(kFileLoad);
        return;
    }
    p.unloadForm("frmLoad");
}

void dropFiles(Program& program, const std::vector<std::string>& paths) {
    program.runCommand([&paths](Program& p, int) {
        if (paths.size() != 1) {
            p.message(msg::kDropOneFile);
            return;
        }
        const std::filesystem::path path(paths.front());
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            p.message(msg::kDropFolder);
            return;
        }
        std::string ext = path.extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".mat") {  // the load dialog lists *.MAT in any case
            p.message(msg::kDropNotMat);
            return;
        }
        loadIntoA(p, path.parent_path().string(), path.filename().string());
    });
}

void saveOkClick(Program& p, int) {
    const std::string folder = p.desk.listPath(kDirSave);
    p.ws.appPath = folder;
    const std::string typed = p.text(kFname);
    if (typed.empty()) {
        p.desk.setFocus(kFname);
        return;
    }
    // The name is placed in the chosen folder; a folder part in it would put the file elsewhere.
    if (typed.find('/') != std::string::npos) {
        p.message(msg::kNameHasFolder, msg::kSaveTitle, Icon::Exclamation);
        p.desk.setFocus(kFname);
        return;
    }
    const std::string path = joinFolder(folder, matFileName(typed));
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error) &&
        !p.desk.ask(std::string(msg::kOverwriteQuestion) + "\n" + path, msg::kSaveTitle)) {
        p.desk.setFocus(kFname);
        return;
    }
    // The file ends with one line end: a text that has its own gets no second one, so
    // loading and saving again gives the same file.
    const std::string whole = p.textA();
    std::string_view text = whole;
    if (text.ends_with("\r\n")) text.remove_suffix(2);
    bool failed = false;
    writeMatrixFile(path, text, [&] {
        const int e = errno;
        // One message: the steps after a failed one fail for the same reason.
        if (!failed) p.message(fileErrorText(path, fileProblem(path, true, e)), msg::kSaveTitle, Icon::Exclamation);
        failed = true;
    });
    if (failed) {  // nothing was saved: the caption stays, the dialog stays with the typed name
        p.desk.setFocus(kFname);
        return;
    }
    p.desk.setCaption("frmMain", p.ws.mainCaption + ": " + typed + ".mat");
    p.unloadForm("frmSave");
}

namespace {

void dirLoadChange(Program& p, int) { followFolder(p, kDirLoad, kFileLoad); }
void dirSaveChange(Program& p, int) { followFolder(p, kDirSave, kFileSave); }
void loadCancelClick(Program& p, int) { p.unloadForm("frmLoad"); }
void saveCancelClick(Program& p, int) { p.unloadForm("frmSave"); }

}  // namespace

void registerFiles(Registry& r) {
    r.add({"frmMain.mnuFileLoad", Event::Click, openLoadClick});
    r.add({"frmLoad.dirLoad", Event::Change, dirLoadChange});
    r.add({"frmLoad.fileLoad", Event::DblClick, loadOkClick});
    r.add({"frmLoad.cmdOK", Event::Click, loadOkClick, {}, Output::None, "OK: 選んだファイルを A に読み込む"});
    r.add({"frmLoad.cmdCancel", Event::Click, loadCancelClick, {}, Output::None, "Cancel: 読み込まずに閉じる (Esc)"});

    r.add({"frmMain.mnuFileSave", Event::Click, openSaveClick});
    r.add({"frmSave.dirSave", Event::Change, dirSaveChange});
    r.add({"frmSave.fileSave", Event::GotFocus, fileSaveGotFocus});
    r.add({"frmSave.cmdOK", Event::Click, saveOkClick, {}, Output::None,
           "OK: A のテキストを入力した名前のファイルに保存する"});
    r.add({"frmSave.cmdCancel", Event::Click, saveCancelClick, {}, Output::None, "Cancel: 保存せずに閉じる (Esc)"});
}

}  // namespace velmora
