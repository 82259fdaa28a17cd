// The load and save dialogs with their real folder and file lists, offscreen.

#include <unistd.h>

#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui_fixture.h"
#include "ui/file_lists.h"

namespace fs = std::filesystem;
using velmora::DirList;
using velmora::FileList;
using velmora::testing::GuiTest;

namespace {

class GuiFilesTest : public GuiTest {
protected:
    fs::path dir;

    void SetUp() override {
        GuiTest::SetUp();
        dir = fs::temp_directory_path() / ("velmora-gui-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub.dir");
        ws.appPath = dir.string();
    }
    void TearDown() override {
        GuiTest::TearDown();
        fs::remove_all(dir);
    }
    static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void menu(const char* name) {
        auto* a = form("frmMain")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    static QStringList texts(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().trimmed();
        return out;
    }
    static QListWidgetItem* find(QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == text) return list->item(i);
        return nullptr;
    }
    static void clickItem(QListWidget* list, QListWidgetItem* item, bool twice = false) {
        ASSERT_NE(item, nullptr);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(GuiFilesTest, LoadDialogListsFoldersAndMatrixFilesAndLoads) {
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
    EXPECT_EQ(p.textA(), "1\t2\r\n3\t4\r\n");
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora: b.mat");
    QApplication::processEvents();
    EXPECT_EQ(form("frmLoad"), nullptr);
}

TEST_F(GuiFilesTest, DoubleClickOnAFileLoadsItAndCancelDoesNothing) {
    put(dir / "m.mat", "7");
    menu("mnuFileLoad");
    click("frmLoad", "cmdCancel");
    QApplication::processEvents();
    EXPECT_EQ(form("frmLoad"), nullptr);
    EXPECT_EQ(p.textA(), "");
    menu("mnuFileLoad");
    auto* files = widget<FileList>("frmLoad", "fileLoad");
    ASSERT_NE(files, nullptr);
    clickItem(files, find(files, "m.mat"), true);
    EXPECT_EQ(p.textA(), "7\r\n");
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora: m.mat");
}

TEST_F(GuiFilesTest, LoadWithoutSelectionShowsThreeFileErrors) {
    menu("mnuFileLoad");
    click("frmLoad", "cmdOK");
    EXPECT_EQ(messages, std::vector<std::string>(3, "ファイルエラー"));
    EXPECT_EQ(p.textA(), "\r\n");
}

TEST_F(GuiFilesTest, SaveDialogWritesTheATextUnderTheForcedName) {
    put(dir / "sub.dir" / "old.run.mat", "x");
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
    EXPECT_EQ(name->text(), "old");
    EXPECT_EQ(desk.focus(), "frmSave.txtFname");
    name->clear();
    type("frmSave", "txtFname", "result.txt");
    click("frmSave", "cmdOK");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(slurp(dir / "sub.dir" / "result.mat"), "1\t2\r\n3\t4\r\n");
    EXPECT_EQ(form("frmMain")->windowTitle(), "Velmora: result.txt.mat");
    EXPECT_EQ(ws.appPath, (dir / "sub.dir").string());
}

TEST_F(GuiFilesTest, SaveWithAnEmptyNameKeepsTheDialog) {
    menu("mnuFileSave");
    click("frmSave", "cmdOK");
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(form("frmSave"), nullptr);
    EXPECT_TRUE(form("frmSave")->isVisible());
    EXPECT_EQ(desk.focus(), "frmSave.txtFname");
    EXPECT_TRUE(fs::is_empty(dir / "sub.dir"));
}
