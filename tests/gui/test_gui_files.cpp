// The load and save dialogs with their real folder and file lists, offscreen.

#include <unistd.h>

#include <QListWidget>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/messages.h"

#include "gui_fixture.h"
#include "ui/file_lists.h"

namespace fs = std::filesystem;
using velmora::DirList;
using velmora::FileList;
using velmora::testing::GuiTest;

namespace {

// Fixture for the load and save dialogs. Each test gets its own temporary folder holding an empty
// subfolder "sub.dir", and the dialogs start out listing that folder.
class GuiFilesTest : public GuiTest {
public:
    // for the lambdas of the case tables
    using GuiTest::click;
    using GuiTest::desk;
    using GuiTest::form;
    using GuiTest::messages;
    using GuiTest::p;
    using GuiTest::type;
    using GuiTest::widget;
    using GuiTest::ws;

    // Root of every file a test writes. SetUp creates it and TearDown deletes it again.
    fs::path dir;

    void SetUp() override {
        GuiTest::SetUp();
        // The process id in the name keeps test processes that run side by side apart. The
        // remove_all first clears anything left behind by a run that never reached TearDown.
        dir = fs::temp_directory_path() / ("velmora-gui-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // create_directories also creates dir itself, so after this line both levels exist.
        fs::create_directories(dir / "sub.dir");
        // The dialogs list this folder when they open
        // (LoadDialogListsFoldersAndMatrixFilesAndLoads checks dirs->path() against dir).
        ws.appPath = dir.string();
    }
    void TearDown() override {
        GuiTest::TearDown();
        fs::remove_all(dir);
    }
    // Binary mode writes "\r\n" exactly as given. The temporary stream flushes and closes at the
    // end of the statement, so the file is complete before the next line runs.
    static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file as raw bytes. A missing file gives an empty string, because the
        // failed stream yields an empty range.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void menu(const char* name) {
        // A failing ASSERT here ends only this void helper. The failure is still recorded and the
        // test body goes on.
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        // Letting events run shows the dialog the action opened and fills its lists before the
        // test reads them.
        QApplication::processEvents();
    }
    static QStringList texts(QListWidget* list) {
        QStringList out;
        // Item texts are compared after trimming, so padding around a name does not count.
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().trimmed();
        return out;
    }
    // Returns the first item whose trimmed text matches, or nullptr. clickItem turns a nullptr
    // into a test failure.
    static QListWidgetItem* find(QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == text) return list->item(i);
        return nullptr;
    }
    static void clickItem(QListWidget* list, QListWidgetItem* item, bool twice = false) {
        ASSERT_NE(item, nullptr);
        // Item rects are in viewport coordinates, so the click goes to the viewport at the item's
        // centre.
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // With twice set, a plain click comes first and then a double-click at the same spot. The
        // first selects the item, the second opens it.
        if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(GuiFilesTest, LoadDialogListsFoldersAndMatrixFilesAndLoads) {
    // Only ".mat" files in any letter case are listed. note.txt is left out, and deep.mat appears
    // only once the list is inside sub.dir.
    put(dir / "b.mat", "1\t2\r\n3\t4\r\n");
    put(dir / "A.MAT", "9");
    put(dir / "note.txt", "x");
    put(dir / "sub.dir" / "deep.mat", "5\r\n");
    menu("mnuFileLoad");
    ASSERT_NE(form("frmLoad"), nullptr);
    EXPECT_TRUE(form("frmLoad")->isVisible());
    EXPECT_EQ(form("frmLoad")->windowTitle(), "ファイル読込み");
    auto* dirs = widget<DirList>("frmLoad", "dirLoad");
    auto* files = widget<FileList>("frmLoad", "fileLoad");
    ASSERT_NE(dirs, nullptr);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(dirs->path(), dir.string());
    EXPECT_EQ(texts(files), QStringList({"A.MAT", "b.mat"}));
    // the folder list shows the way down from the root, then the subfolders
    EXPECT_EQ(texts(dirs).first(), "/");
    EXPECT_EQ(texts(dirs).last(), "sub.dir");
    // a double-click on a folder moves both lists there
    clickItem(dirs, find(dirs, "sub.dir"), true);
    EXPECT_EQ(files->path(), (dir / "sub.dir").string());
    EXPECT_EQ(texts(files), QStringList({"deep.mat"}));
    // and back up
    clickItem(dirs, find(dirs, QString::fromStdString(dir.filename().string())), true);
    EXPECT_EQ(texts(files), QStringList({"A.MAT", "b.mat"}));
    // select with a click, then OK
    clickItem(files, find(files, "b.mat"));
    EXPECT_EQ(files->selectedName(), "b.mat");
    click("frmLoad", "cmdOK");
    EXPECT_TRUE(messages.empty());
    // The loaded text matches the file byte for byte, including its "\r\n" line ends.
    EXPECT_EQ(p.textA(), "1\t2\r\n3\t4\r\n");
    // After a load the main caption becomes "Velmora: " followed by the file name.
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora: b.mat");
    QApplication::processEvents();
    // The closed dialog is destroyed only once pending events have run, so form() finds nothing
    // here.
    EXPECT_EQ(form("frmLoad"), nullptr);
}

TEST_F(GuiFilesTest, DoubleClickOnAFileLoadsItAndCancelDoesNothing) {
    put(dir / "m.mat", "7");
    menu("mnuFileLoad");
    // Cancel closes the dialog and leaves matrix A as it was, which here is empty.
    click("frmLoad", "cmdCancel");
    QApplication::processEvents();
    EXPECT_EQ(form("frmLoad"), nullptr);
    EXPECT_EQ(p.textA(), "");
    menu("mnuFileLoad");
    auto* files = widget<FileList>("frmLoad", "fileLoad");
    ASSERT_NE(files, nullptr);
    clickItem(files, find(files, "m.mat"), true);
    // The file holds "7" with no line end, yet matrix A receives "7\r\n", so loading ends the last
    // row with "\r\n".
    EXPECT_EQ(p.textA(), "7\r\n");
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora: m.mat");
}

TEST_F(GuiFilesTest, LoadWithoutSelectionShowsOneFileErrorAndKeepsA) {
    p.setTextA("5\r\n");
    menu("mnuFileLoad");
    click("frmLoad", "cmdOK");
    // The message is the title line, a newline, the listed folder, ": " and the reason. Matrix A
    // and the main caption both stay unchanged.
    EXPECT_EQ(messages, std::vector<std::string>{"ファイルエラー\n" + dir.string() + ": ファイルが選ばれていません"});
    EXPECT_EQ(p.textA(), "5\r\n");
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora");
}

TEST_F(GuiFilesTest, SaveDialogWritesTheATextUnderTheForcedName) {
    put(dir / "sub.dir" / "old.run.mat", "x");
    // The text is typed with bare "\n" and no line end at the close. The file written later holds
    // "\r\n" after every row.
    type("frmMain", "rtxtA", "1\t2\n3\t4");
    menu("mnuFileSave");
    ASSERT_NE(form("frmSave"), nullptr);
    EXPECT_EQ(form("frmSave")->windowTitle(), "行列 A の保存");
    auto* dirs = widget<DirList>("frmSave", "dirSave");
    auto* files = widget<FileList>("frmSave", "fileSave");
    auto* name = widget<QLineEdit>("frmSave", "txtFname");
    ASSERT_NE(name, nullptr);
    clickItem(dirs, find(dirs, "sub.dir"), true);
    EXPECT_EQ(texts(files), QStringList({"old.run.mat"}));
    // a click on a file puts its name up to the first "." into the name box
    clickItem(files, find(files, "old.run.mat"));
    // "old.run.mat" is cut at its first ".", which leaves "old".
    EXPECT_EQ(name->text(), "old");
    // After the click the focus moves to the name box, ready for typing.
    EXPECT_EQ(desk.focus(), "frmSave.txtFname");
    name->clear();
    // The typed ".txt" is replaced on disk, giving result.mat. The caption check that follows
    // shows "result.txt.mat".
    type("frmSave", "txtFname", "result.txt");
    click("frmSave", "cmdOK");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(slurp(dir / "sub.dir" / "result.mat"), "1\t2\r\n3\t4\r\n");
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora: result.txt.mat");
    // appPath follows the folder saved into, so the next dialog opens in sub.dir.
    EXPECT_EQ(ws.appPath, (dir / "sub.dir").string());
}

TEST_F(GuiFilesTest, SaveWithAnEmptyNameKeepsTheDialog) {
    menu("mnuFileSave");
    // With an empty name, OK shows no message, writes nothing, and keeps the dialog open with
    // focus back in the name box.
    click("frmSave", "cmdOK");
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(form("frmSave"), nullptr);
    EXPECT_TRUE(form("frmSave")->isVisible());
    EXPECT_EQ(desk.focus(), "frmSave.txtFname");
    EXPECT_TRUE(fs::is_empty(dir / "sub.dir"));
}

// The dialogs that protect files, case by case: Enter in the name box, the
// question before saving over a file (いいえ keeps it byte for byte), a save
// that fails (the file and the reason, the caption and the dialog as they
// were), a name with a folder part, a file gone between listing and loading,
// type-ahead in the folder list, and load/save cycles that leave the file as it was.
TEST_F(GuiFilesTest, FileDialogsProtectFiles) {
    std::vector<std::string> questions;
    bool answer = false;
    desk.setQuestionPresenter([&](QWidget*, const std::string& q, const std::string& title) {
        questions.push_back(q + " [" + title + "]");
        return answer;
    });
    // These bytes are written before the cases that decline, fail or reload, so a changed file
    // shows up as a mismatch.
    const std::string old = "9\t8\r\n7\t6\r\n";
    // An unwritable folder: one without write permission, or for root a place no one may create files in.
    const bool root = ::geteuid() == 0;
    const fs::path locked = root ? fs::path("/sys") : dir / "locked";
    // run drives the window and check asserts afterwards. Both receive the fixture, so the lambdas
    // can reach its members.
    struct Case {
        const char* what;
        std::function<void(GuiFilesTest&)> run;
        std::function<void(GuiFilesTest&)> check;
    };
    // Opens the save dialog, types the name and confirms it, either with Return in the name box or
    // with the OK button.
    auto save = [](GuiFilesTest& t, const char* name, bool enter) {
        t.menu("mnuFileSave");
        t.type("frmSave", "txtFname", name);
        if (enter)
            QTest::keyClick(t.widget<QWidget>("frmSave", "txtFname"), Qt::Key_Return);
        else
            t.click("frmSave", "cmdOK");
        QApplication::processEvents();
    };
    // The cases run in this order inside one test and share dir. For example, keep.mat from the
    // "いいえ" case is still on disk, and rewritten with old, when the "はい" case runs.
    const Case cases[] = {
        {"Enter in the name box is OK",
         [&](GuiFilesTest& t) {
             t.p.setTextA("1\t2");
             save(t, "enter", true);
         },
         [&](GuiFilesTest& t) {
             // "1\t2" has no line end, and the file gets "\r\n" appended.
             EXPECT_EQ(slurp(t.dir / "enter.mat"), "1\t2\r\n");
             EXPECT_EQ(t.form("frmSave"), nullptr);
             EXPECT_EQ(t.form("frmMain")->windowTitle(), "Velmora: enter.mat");
             EXPECT_TRUE(questions.empty());
         }},
        {"いいえ keeps the file byte for byte",
         [&](GuiFilesTest& t) {
             put(t.dir / "keep.mat", old);
             t.p.setTextA("1");
             answer = false;
             save(t, "keep", false);
         },
         [&](GuiFilesTest& t) {
             EXPECT_EQ(slurp(t.dir / "keep.mat"), old);
             ASSERT_EQ(questions.size(), 1u);
             // The question is the overwrite text, a newline and the full path. The save title is
             // passed separately and shows here in brackets.
             EXPECT_EQ(questions[0], std::string(velmora::msg::kOverwriteQuestion) + "\n" + (t.dir / "keep.mat").string() +
                                         " [" + velmora::msg::kSaveTitle + "]");
             EXPECT_NE(t.form("frmSave"), nullptr) << "the dialog stays";
             EXPECT_EQ(t.form("frmMain")->windowTitle(), "Velmora");
             // A case that leaves its dialog open cancels it, so the next case's menu call opens a
             // fresh one.
             t.click("frmSave", "cmdCancel");
         }},
        {"はい replaces it",
         [&](GuiFilesTest& t) {
             put(t.dir / "keep.mat", old);
             t.p.setTextA("1");
             answer = true;
             save(t, "keep.MAT", true);  // the same file whatever the typed extension
         },
         [&](GuiFilesTest& t) {
             EXPECT_EQ(slurp(t.dir / "keep.mat"), "1\r\n");
             EXPECT_EQ(questions.size(), 1u);
             EXPECT_EQ(t.form("frmSave"), nullptr);
         }},
        {"a save into an unwritable folder",
         [&](GuiFilesTest& t) {
             if (!root) {
                 fs::create_directories(locked);
                 // Read and execute without write: the folder can be listed, but no file can be
                 // created in it.
                 fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
             }
             t.ws.appPath = locked.string();
             t.p.setTextA("1");
             save(t, "out", false);
         },
         [&](GuiFilesTest& t) {
             ASSERT_EQ(t.messages.size(), 1u);
             const std::string head = "ファイルエラー\n" + (locked / "out.mat").string() + ": ";
             EXPECT_EQ(t.messages[0].substr(0, head.size()), head);
             // The reason after the path is exactly the no-permission text.
             EXPECT_EQ(t.messages[0].substr(head.size()), velmora::msg::kReasonNoPermission);
             EXPECT_FALSE(fs::exists(locked / "out.mat"));
             EXPECT_EQ(t.form("frmMain")->windowTitle(), "Velmora") << "no success shown";
             ASSERT_NE(t.form("frmSave"), nullptr) << "the dialog stays with the typed name";
             EXPECT_EQ(t.desk.text("frmSave.txtFname"), "out");
             t.click("frmSave", "cmdCancel");
             // Write permission comes back so that TearDown's remove_all can delete the folder.
             if (!root) fs::permissions(locked, fs::perms::owner_all);
         }},
        {"a name with a folder part",
         [&](GuiFilesTest& t) {
             t.p.setTextA("1");
             save(t, "sub.dir/x", false);
         },
         [&](GuiFilesTest& t) {
             // A name containing "/" gives only the folder message. Neither sub.dir/x.mat nor
             // sub.mat is written.
             EXPECT_EQ(t.messages, std::vector<std::string>{velmora::msg::kNameHasFolder});
             EXPECT_FALSE(fs::exists(t.dir / "sub.dir" / "x.mat"));
             EXPECT_FALSE(fs::exists(t.dir / "sub.mat"));
             t.click("frmSave", "cmdCancel");
         }},
        {"a file gone between listing and loading",
         [&](GuiFilesTest& t) {
             put(t.dir / "gone.mat", "1");
             t.p.setTextA("kept");
             t.menu("mnuFileLoad");
             auto* files = t.widget<FileList>("frmLoad", "fileLoad");
             ASSERT_NE(files, nullptr);
             // The file is selected through code and then deleted, so it disappears between
             // listing and loading.
             files->selectName("gone.mat");
             fs::remove(t.dir / "gone.mat");
             t.click("frmLoad", "cmdOK");
         },
         [&](GuiFilesTest& t) {
             EXPECT_EQ(t.messages, std::vector<std::string>{"ファイルエラー\n" + (t.dir / "gone.mat").string() + ": " +
                                                            velmora::msg::kReasonNoFile});
             EXPECT_EQ(t.p.textA(), "kept");
             EXPECT_EQ(t.form("frmMain")->windowTitle(), "Velmora");
             ASSERT_NE(t.form("frmLoad"), nullptr);
             // After the failed load the file list has been read again, so the deleted name is
             // gone.
             EXPECT_EQ(find(t.widget<FileList>("frmLoad", "fileLoad"), "gone.mat"), nullptr) << "listed anew";
             t.click("frmLoad", "cmdCancel");
         }},
        {"type-ahead in the folder list matches names as written",
         [&](GuiFilesTest& t) {
             // Both "beta" and "bravo" start with "b". Only the second typed letter tells them
             // apart, so "br" must land on bravo.
             for (const char* d : {"alpha", "beta", "bravo"}) fs::create_directories(t.dir / d);
             t.menu("mnuFileSave");
             auto* dirs = t.widget<DirList>("frmSave", "dirSave");
             ASSERT_NE(dirs, nullptr);
             dirs->setFocus();
             QTest::keyClicks(dirs, "br");
         },
         [&](GuiFilesTest& t) {
             auto* dirs = t.widget<DirList>("frmSave", "dirSave");
             ASSERT_NE(dirs->currentItem(), nullptr);
             EXPECT_EQ(dirs->currentItem()->text().trimmed(), "bravo");
             // Return on the current folder enters it, just as a double-click does.
             QTest::keyClick(dirs, Qt::Key_Return);
             EXPECT_EQ(dirs->path(), (t.dir / "bravo").string());
             t.click("frmSave", "cmdCancel");
         }},
        {"ten load/save cycles leave the file as it was",
         [&](GuiFilesTest& t) {
             put(t.dir / "cycle.mat", old);
             answer = true;
             // Each round loads cycle.mat into matrix A and saves it back over itself, with the
             // overwrite question answered yes. Equal bytes after ten rounds show that load and
             // save undo each other.
             for (int i = 0; i < 10; ++i) {
                 t.menu("mnuFileLoad");
                 t.widget<FileList>("frmLoad", "fileLoad")->selectName("cycle.mat");
                 t.click("frmLoad", "cmdOK");
                 save(t, "cycle", true);
             }
         },
         [&](GuiFilesTest& t) {
             EXPECT_TRUE(t.messages.empty());
             EXPECT_EQ(slurp(t.dir / "cycle.mat"), old);
         }},
    };
    // Every case starts from the same state: no recorded questions or messages, the dialogs rooted
    // at dir, and the main caption reset to "Velmora" so that caption checks see only this case's
    // change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        questions.clear();
        messages.clear();
        ws.appPath = dir.string();
        desk.setCaption("frmMain", "Velmora");
        c.run(*this);
        c.check(*this);
        // Dialogs closed by the case are destroyed before the next case looks them up by name.
        QApplication::processEvents();
    }
}

// The question box itself: はい and いいえ, いいえ the default and the Escape key.
TEST_F(GuiFilesTest, OverwriteQuestionDefaultsToNo) {
    // The unique_ptr owns the box, which has no parent. The test reads the box's setup without
    // ever showing it.
    std::unique_ptr<QMessageBox> box(velmora::makeQuestionBox(nullptr, "q", "t"));
    auto* yes = box->findChild<QPushButton*>("yes");
    auto* no = box->findChild<QPushButton*>("no");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->text(), "はい(&Y)");
    EXPECT_EQ(no->text(), "いいえ(&N)");
    // "no" is both the default and the escape button, so Enter and Escape both decline.
    EXPECT_EQ(box->defaultButton(), no);
    EXPECT_EQ(box->escapeButton(), no);
}
