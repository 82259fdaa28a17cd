// Matrix files: the line rules of reading, the safe writing, the file name
// rule, and the load and save dialogs on the headless desk over real folders.

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/session.h"
#include "core/messages.h"
#include "files/files.h"
#include "files/listing.h"
#include "files/matfile.h"
#include "fixture.h"

namespace fs = std::filesystem;
using namespace velmora;
using velmora::testing::Desktop;
using nlohmann::json;

namespace {

// A fresh folder for one test, removed afterwards.
struct TempDir {
    // Unique per test: the process id keeps parallel test processes apart and the counter keeps
    // folders made within one process apart.
    fs::path path;
    TempDir() {
        static int n = 0;
        path = fs::temp_directory_path() /
               ("velmora-files-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // Clears what an earlier run with the same process id and counter may have left, so each
        // test starts from an empty folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload does not throw, so a failed removal cannot escape the
        // destructor.
        fs::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
    fs::path operator/(const std::string& name) const { return path / name; }
};

// Binary mode keeps CR and LF bytes exactly as given; the temporary stream is closed at the end of
// the statement, so the bytes are on disk before the next step reads them.
void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads every byte, including NUL, CR and a byte-order mark, with no line-end translation, so
    // tests can compare raw file contents.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted so comparisons do not depend on directory order; dot files are listed too, so a leftover
// temporary file would show up.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Counts how many times the reader calls its failure callback and hands back the text it returned.
int readFailures(const std::string& file, std::string& text) {
    int failures = 0;
    text = readMatrixFile(file, [&] { ++failures; });
    return failures;
}

// Counts how many times the writer calls its failure callback; zero means the save went through.
int writeFailures(const std::string& file, const std::string& text) {
    int failures = 0;
    writeMatrixFile(file, text, [&] { ++failures; });
    return failures;
}

// A started program whose file dialogs open in dir.
struct FileDesk : Desktop {
    // appPath is set before any dialog opens, so both dialogs start their folder and file lists in
    // the test folder.
    explicit FileDesk(const TempDir& dir) { ws.appPath = dir.str(); }
    void openLoad() { click("frmMain.mnuFileLoad"); }
    void openSave() { click("frmMain.mnuFileSave"); }
    void select(const std::string& list, const std::string& name) { desk.setListSelection(list, name); }
    // Setting the path alone is not enough: the file list follows the folder list only when the
    // folder list's Change event is dispatched.
    void moveTo(const std::string& dirList, const std::string& folder) {
        desk.setListPath(dirList, folder);
        p.dispatch(dirList, Event::Change);
    }
    // Opens the save dialog, types the name and presses OK, the same path a user takes.
    void saveAs(const std::string& typed) {
        openSave();
        p.setText("frmSave.txtFname", typed);
        click("frmSave.cmdOK");
    }
    std::vector<MessageRecord> fileMessages() const { return desk.messages; }
};

}  // namespace

// Everything from the first dot of the typed name is dropped and ".mat" appended, whatever the
// typed extension was: "A.B.mat" keeps "A" and becomes "A.mat", and "." keeps nothing and becomes
// ".mat". joinFolder puts exactly one slash between folder and name, and a dot in the folder is
// left alone.
TEST(FileNames, TheExtensionIsForcedOnTheTypedName) {
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {
        {"DATA", "DATA.mat"}, {"DATA.MAT", "DATA.mat"}, {"A.B.mat", "A.mat"}, {"x.", "x.mat"},
        {".", ".mat"},        {"a b", "a b.mat"},       {"data.txt", "data.mat"},
    };
    for (const auto& c : cases) EXPECT_EQ(matFileName(c.typed), c.file) << c.typed;
    EXPECT_EQ(joinFolder("/", "x.mat"), "/x.mat");
    EXPECT_EQ(joinFolder("/a/MY.DIR", "x.mat"), "/a/MY.DIR/x.mat");
    EXPECT_EQ(joinFolder("/a/", "x.mat"), "/a/x.mat");
}

// Patterns match the whole name with case ignored: "*" may be empty (".mat" matches) but the tail
// must match exactly, so "a.mat.bak" fails; "?" takes exactly one character, so "b.mat" fails
// "?b.mat".
TEST(FileNames, PatternsIgnoreCase) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.mat", "*.MAT", true},      {"B.MAT", "*.mat", true}, {"c.Mat", "*.mat", true},
        {"a.mat.bak", "*.mat", false}, {"mat", "*.mat", false},  {"amat", "*.mat", false},
        {".mat", "*.mat", true},       {"ab.mat", "?b.mat", true}, {"b.mat", "?b.mat", false},
        {"x.mat.mat", "*.mat", true},
    };
    for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// Each case gives the raw file bytes, the text expected back and the expected callback count.
// Every line comes back ended by CR LF, including the last one; a lone CR ends a line, a lone LF
// does not. In "a\n\rb" the LF stays in the first line and the CR ends it, giving "a\n\r\n" then
// "b\r\n". An empty file still gives one empty line but counts one failure.
TEST(MatrixFileReading, LineEndsAndFailureCounts) {
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        int failures;
    } cases[] = {
        {"CR LF lines", "1\t2\r\n3\t4\r\n", "1\t2\r\n3\t4\r\n", 0},
        {"no final line end", "1\t2\r\n3\t4", "1\t2\r\n3\t4\r\n", 0},
        {"CR alone ends a line", "1\r2\r", "1\r\n2\r\n", 0},
        {"a lone LF stays inside the line", "1\n2", "1\n2\r\n", 0},
        {"empty lines are kept", "a\r\n\r\n", "a\r\n\r\n", 0},
        {"LF CR", "a\n\rb", "a\n\r\nb\r\n", 0},
        {"an empty file fails its first read", "", "\r\n", 1},
        {"binary bytes are kept", std::string("\0\xff\r\n\x01", 5), std::string("\0\xff\r\n\x01\r\n", 7), 0},
        {"Notepad's byte-order mark is dropped", "\xEF\xBB\xBF" "1\t2\r\n", "1\t2\r\n", 0},
        {"a byte-order mark after the start is kept", "1\r\n\xEF\xBB\xBF" "2", "1\r\n\xEF\xBB\xBF" "2\r\n", 0},
    };
    // One file name is rewritten for every case, so a result cannot come from an earlier case's
    // file.
    for (const auto& c : cases) {
        const fs::path f = dir / "case.mat";
        put(f, c.bytes);
        std::string text;
        EXPECT_EQ(readFailures(f.string(), text), c.failures) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

// A missing file, a folder, a FIFO and a path ending in a slash must each count exactly three
// failures and give one empty line. A FIFO opened for reading waits for a writer, so the test
// would hang if the reader opened it that way.
TEST(MatrixFileReading, WhatCannotBeOpenedFailsThreeTimesWithoutWaiting) {
    TempDir dir;
    fs::create_directory(dir / "folder.mat");
    ASSERT_EQ(::mkfifo((dir / "pipe.mat").c_str(), 0600), 0);
    // Copying each literal into a std::string lets the empty case be detected and turned into the
    // bare folder path with a trailing slash.
    for (const std::string name : {"missing.mat", "folder.mat", "pipe.mat", ""}) {
        std::string text;
        EXPECT_EQ(readFailures(name.empty() ? dir.str() + "/" : (dir / name).string(), text), 3) << name;
        EXPECT_EQ(text, "\r\n") << name;
    }
}

TEST(MatrixFileReading, AMegabyteLineIsReadWhole) {
    TempDir dir;
    // 3 << 20 is 3 MiB of '7' with one tab at offset 1000, and no line end at all; the whole thing
    // must come back as one line plus the appended CR LF.
    std::string big(3 << 20, '7');
    big[1000] = '\t';
    put(dir / "big.mat", big);
    std::string text;
    EXPECT_EQ(readFailures((dir / "big.mat").string(), text), 0);
    EXPECT_EQ(text, big + "\r\n");
}

// The written file is the text plus exactly one CR LF, even when the text already ends with one:
// "1\r\n2\r\n" gives "1\r\n2\r\n\r\n", and an empty text gives a single CR LF.
TEST(MatrixFileWriting, WritesTheTextAndOneLineEnd) {
    TempDir dir;
    const struct {
        std::string text, file;
    } cases[] = {{"1\t2", "1\t2\r\n"}, {"", "\r\n"}, {"1\r\n2\r\n", "1\r\n2\r\n\r\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(writeFailures((dir / "out.mat").string(), c.text), 0);
        EXPECT_EQ(slurp(dir / "out.mat"), c.file);
    }
    // The same file was replaced three times; only out.mat may remain in the folder.
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"out.mat"}) << "no temporary file is left behind";
}

TEST(MatrixFileWriting, ReplacingKeepsThePermissions) {
    TempDir dir;
    const fs::path f = dir / "keep.mat";
    put(f, "old contents\r\n");
    // A mode other than the usual default, so a rewrite that recreated the file with default
    // permissions would show.
    ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    EXPECT_EQ(writeFailures(f.string(), "new"), 0);
    EXPECT_EQ(slurp(f), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits from st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Saving through a symbolic link must update the file it points to and leave the link itself a
// link.
TEST(MatrixFileWriting, WritesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    put(dir / "real" / "target.mat", "old\r\n");
    fs::create_symlink(dir / "real" / "target.mat", dir / "link.mat");
    EXPECT_EQ(writeFailures((dir / "link.mat").string(), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.mat"));
    EXPECT_EQ(slurp(dir / "real" / "target.mat"), "new\r\n");
}

// Targets that cannot be opened for writing: a missing parent, a folder at the target name, a file
// standing where the parent folder should be, and a FIFO. Each must count exactly two failures.
TEST(MatrixFileWriting, WhatCannotBeCreatedFailsTwiceAndTouchesNothing) {
    TempDir dir;
    fs::create_directory(dir / "taken.mat");
    put(dir / "plain", "a file where a folder should be");
    ASSERT_EQ(::mkfifo((dir / "pipe.mat").c_str(), 0600), 0);
    for (const std::string target : {"no-such-folder/x.mat", "taken.mat", "plain/x.mat", "pipe.mat"}) {
        EXPECT_EQ(writeFailures((dir / target).string(), "1"), 2) << target;
    }
    // Afterwards nothing may be created or changed: the folder is still empty, the plain file
    // keeps its bytes and the listing holds only what the test made.
    EXPECT_TRUE(fs::is_directory(dir / "taken.mat"));
    EXPECT_TRUE(fs::is_empty(dir / "taken.mat"));
    EXPECT_EQ(slurp(dir / "plain"), "a file where a folder should be");
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"pipe.mat", "plain", "taken.mat"}));
}

// A write that fails half-way (here the file size limit, which holds for root
// too) must leave the old file whole: the new bytes go to another file first.
TEST(MatrixFileWriting, AFailedWriteLeavesTheOldFileIntact) {
    // The old file must survive byte for byte and no temporary file may remain after the failed
    // write.
    TempDir dir;
    const fs::path f = dir / "precious.mat";
    const std::string old = " 1\t 2\r\n 3\t 4\r\n";
    put(f, old);
    // 64 KiB is far over the 4096-byte limit set below, so the write fails part way.
    const std::string longText(64 * 1024, '9');

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored before the limit is lowered, so exceeding the limit makes the write
    // return an error instead of killing the test process.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the signal handler are put back right after the write, so later tests run
    // without them.
    const int failures = writeFailures(f.string(), longText);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(failures, 1) << "the write fails; nothing more is reported";
    EXPECT_EQ(slurp(f), old);
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"precious.mat"});
}

namespace {

// Who saves, and who owns the folder and the file of a save set-up.
enum class Who { Root, Nobody };

// The user and group a forked save switches to.
struct Account {
    uid_t uid;
    gid_t gid;
};

// The other user the set-ups need; present only when the tests run as root
// (they do here and in CI) and the system has a "nobody".
std::optional<Account> nobody() {
    // Changing file owners and switching user in a child both need root.
    if (::geteuid() != 0) return std::nullopt;
    const struct passwd* pw = ::getpwnam("nobody");
    // A "nobody" that maps to uid 0 would not be a different user, so the set-ups are skipped in
    // that case.
    if (!pw || pw->pw_uid == 0) return std::nullopt;
    return Account{pw->pw_uid, pw->pw_gid};
}

// Runs a save as `who` in a forked child; the number of file errors it reported.
int writeFailuresAs(Who who, const Account& other, const std::string& file, const std::string& text) {
    // Root saves run in this process; saves as the other user need a child, because dropping root
    // cannot be undone.
    if (who == Who::Root) return writeFailures(file, text);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Supplementary groups go first and the group before the user: once setuid has dropped
        // root, setgroups and setgid would no longer be allowed. Exit code 100 marks a failed
        // switch, well above any failure count.
        if (::setgroups(0, nullptr) != 0 || ::setgid(other.gid) != 0 || ::setuid(other.uid) != 0) ::_exit(100);
        ::_exit(writeFailures(file, text));
    }
    int status = 0;
    // _exit in the child skips the test framework's exit handlers; the exit code carries the
    // failure count (it fits in 0 to 255). A failed fork, a failed wait or a child killed by a
    // signal gives -1, which matches no expected count.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A failed stat is recorded as a test failure but still returns a zeroed struct, so the caller's
// checks keep running.
struct stat statOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

}  // namespace

// Every save set-up ends with the new contents, the links, owner and mode the
// file had, or with the two open messages and the old file intact; no
// temporary file is ever left in the folder.
TEST(MatrixFileWriting, EverySaveSetUpKeepsLinksOwnerAndMode) {
    // Skipped rather than failed when the test is not run as root or no distinct "nobody" exists.
    const auto other = nobody();
    if (!other) GTEST_SKIP() << "needs root and a \"nobody\" user";
    const std::string oldText = " 1\t 2\r\n";
    const struct {
        const char* what;
        mode_t folderMode;
        bool fileExists;
        Who fileOwner;
        mode_t fileMode;
        bool hardLink;
        Who saver;
        // sameInode true means the existing file was rewritten in place; false means it was
        // replaced by a new file under the same name.
        int failures;   // 0: saved; 2: could not be opened, nothing touched
        bool sameInode; // rewritten in place
    } cases[] = {
        {"own file in a writable folder: replaced", 0755, true, Who::Root, 0640, false, Who::Root, 0, false},
        {"unwritable folder, own writable file", 0755, true, Who::Nobody, 0644, false, Who::Nobody, 0, true},
        {"unwritable folder, another user's writable file", 0755, true, Who::Root, 0666, false, Who::Nobody, 0, true},
        {"sticky folder, another user's writable file", 01777, true, Who::Root, 0666, false, Who::Nobody, 0, true},
        {"sticky folder, own file: replaced", 01777, true, Who::Nobody, 0600, false, Who::Nobody, 0, false},
        {"writable folder, another user's file", 0777, true, Who::Nobody, 0644, false, Who::Root, 0, true},
        {"hard-linked file", 0755, true, Who::Root, 0644, true, Who::Root, 0, true},
        {"hard-linked file in a sticky folder", 01777, true, Who::Nobody, 0644, true, Who::Nobody, 0, true},
        {"unwritable folder, read-only file", 0755, true, Who::Root, 0644, false, Who::Nobody, 2, true},
        {"unwritable folder, write-only file cannot be restored", 0755, true, Who::Nobody, 0200, false, Who::Nobody,
         2, true},
        {"unwritable folder, no file yet", 0755, false, Who::Root, 0, false, Who::Nobody, 2, true},
        {"writable folder, no file yet", 0777, false, Who::Root, 0, false, Who::Nobody, 0, false},
    };
    // Maps a Who to the ids it stands for: root is 0/0, Nobody is the account found above.
    auto uidOf = [&](Who w) { return w == Who::Root ? uid_t(0) : other->uid; };
    auto gidOf = [&](Who w) { return w == Who::Root ? gid_t(0) : other->gid; };
    for (const auto& c : cases) {
        TempDir dir;
        // Each case gets a fresh folder; box holds the saved file, and link.mat sits outside box
        // in the parent folder.
        const fs::path box = dir / "box", f = box / "m.mat", link = dir / "link.mat";
        fs::create_directory(box);
        std::vector<std::string> names;
        if (c.fileExists) {
            put(f, oldText);
            ASSERT_EQ(::chown(f.c_str(), uidOf(c.fileOwner), gidOf(c.fileOwner)), 0);
            ASSERT_EQ(::chmod(f.c_str(), c.fileMode), 0);
            // In a 0755 box the second hard link sits beside the file and shows in the listing; in
            // the other folder modes it is the link.mat outside box, so only m.mat is listed.
            if (c.hardLink) fs::create_hard_link(f, c.folderMode == 0755 ? box / "twin.mat" : link);
            names.push_back("m.mat");
            if (c.hardLink && c.folderMode == 0755) names.push_back("twin.mat");
        }
        // The folder mode is applied only after the file, owner, mode and link are in place.
        ASSERT_EQ(::chmod(box.c_str(), c.folderMode), 0);
        struct stat before {};
        if (c.fileExists) before = statOf(f);

        EXPECT_EQ(writeFailuresAs(c.saver, *other, f.string(), "3\t4"), c.failures) << c.what;

        // After a successful save only m.mat (and the twin, where there is one) may be listed;
        // when the file did not exist yet, a failed save must leave the folder empty.
        if (c.failures == 0) names = {"m.mat"};
        if (c.hardLink && c.folderMode == 0755) names.push_back("twin.mat");
        EXPECT_EQ(namesIn(box), names) << c.what << ": no temporary file is left";
        // A file that did not exist before must, when saved, hold the new text and belong to the
        // user who saved it.
        if (!c.fileExists) {
            if (c.failures == 0) {
                EXPECT_EQ(slurp(f), "3\t4\r\n") << c.what;
                EXPECT_EQ(statOf(f).st_uid, uidOf(c.saver)) << c.what;
            }
            continue;
        }
        // Whether saved or not, the file must keep its owner, group, mode and link count; the
        // inode check tells in-place rewriting from replacement.
        const std::string expected = c.failures == 0 ? "3\t4\r\n" : oldText;
        EXPECT_EQ(slurp(f), expected) << c.what;
        const struct stat after = statOf(f);
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << c.what;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.what;
        if (c.sameInode) {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        } else {
            EXPECT_NE(after.st_ino, before.st_ino) << c.what << ": replaced by a new file";
        }
        // The other hard link must show exactly what the file shows, proving both names still
        // share one inode.
        if (c.hardLink) {
            EXPECT_EQ(slurp(c.folderMode == 0755 ? box / "twin.mat" : link), expected) << c.what;
        }
    }
}

// A write in place that fails half-way (the file size limit) puts the old
// contents back byte for byte, on every link.
TEST(MatrixFileWriting, AFailedWriteInPlaceRestoresTheOldFile) {
    TempDir dir;
    const fs::path f = dir / "linked.mat", twin = dir / "twin.mat";
    std::string old;
    // Lines run from " 0\t-1\r\n" (7 bytes) to " 299\t-1\r\n" (9 bytes): 10*7 + 90*8 + 200*9 =
    // 2590 bytes, under the 8192-byte limit.
    for (int i = 0; i < 300; ++i) old += " " + std::to_string(i) + "\t-1\r\n";  // a few KB, under the limit
    put(f, old);
    fs::create_hard_link(f, twin);
    const std::string longText(64 * 1024, '9');

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 8192;
    // The old contents must fit under the limit, or putting them back could fail for the same
    // reason.
    ASSERT_LT(old.size(), small.rlim_cur);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int failures = writeFailures(f.string(), longText);
    const std::string afterFailure = slurp(f), twinAfterFailure = slurp(twin);
    // Written through the other link while the limit still holds; seeing "5\r\n" through f
    // afterwards shows the two names still share one inode after the failed write.
    const int shorter = writeFailures(twin.string(), "5");  // a shorter text fits under the limit
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(failures, 1) << "the write fails; nothing more is reported";
    EXPECT_EQ(afterFailure, old);
    EXPECT_EQ(twinAfterFailure, old);
    EXPECT_EQ(shorter, 0);
    EXPECT_EQ(slurp(f), "5\r\n");
    // No temporary file remains and both names still count as links of one file.
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"linked.mat", "twin.mat"}));
    EXPECT_EQ(statOf(f).st_nlink, 2u);
}

// Folders whose names start with a dot are left out, and a folder named like a matrix file is
// still a folder; files must match the pattern with case ignored, so "mat" and note.txt are left
// out. folderChain lists every folder from the root down; resolveFolder takes relative names and
// "..", and gives "" for a folder that does not exist; existingFolder climbs to the nearest folder
// that exists.
TEST(Listing, FoldersAndFilesAsTheListsShowThem) {
    TempDir dir;
    for (const char* d : {"b.dir", "A", ".hidden", "x.mat"}) fs::create_directory(dir / d);
    for (const char* f : {"b.mat", "A.MAT", "c.Mat", "note.txt", "mat"}) put(dir / f, "1");
    EXPECT_EQ(subfolders(dir.str()), (std::vector<std::string>{"A", "b.dir", "x.mat"}));
    EXPECT_EQ(matchingFiles(dir.str(), "*.MAT"), (std::vector<std::string>{"A.MAT", "b.mat", "c.Mat"}));
    EXPECT_EQ(folderChain("/a/b"), (std::vector<std::string>{"/", "/a", "/a/b"}));
    EXPECT_EQ(folderChain("/"), std::vector<std::string>{"/"});
    EXPECT_EQ(resolveFolder("b.dir/", dir.str()), (dir / "b.dir").string());
    EXPECT_EQ(resolveFolder("..", (dir / "A").string()), dir.str());
    EXPECT_EQ(resolveFolder("gone", dir.str()), "");
    EXPECT_EQ(existingFolder((dir / "gone" / "deeper").string()), dir.str());
}

// On opening, both lists show appPath, only files matching the pattern are listed (A.MAT but not
// note.txt), and focus is on the file list.
TEST(LoadDialog, OpensInAppPathWithTheMatrixFilesListed) {
    TempDir dir;
    put(dir / "b.mat", "1");
    put(dir / "A.MAT", "1");
    put(dir / "note.txt", "1");
    fs::create_directory(dir / "sub");
    FileDesk d(dir);
    d.openLoad();
    EXPECT_EQ(d.desk.formState("frmLoad"), FormState::Shown);
    EXPECT_EQ(d.desk.listPath("frmLoad.dirLoad"), dir.str());
    EXPECT_EQ(d.desk.listPath("frmLoad.fileLoad"), dir.str());
    EXPECT_EQ(d.desk.listItems("frmLoad.fileLoad"), (std::vector<std::string>{"A.MAT", "b.mat"}));
    EXPECT_EQ(d.desk.focus(), "frmLoad.fileLoad");
    // the file list follows the folder list through its Change event
    put(dir / "sub" / "in-sub.mat", "1");
    // The file created in sub after the dialog opened is listed, so the list is read again on
    // Change.
    d.moveTo("frmLoad.dirLoad", (dir / "sub").string());
    EXPECT_EQ(d.desk.listItems("frmLoad.fileLoad"), std::vector<std::string>{"in-sub.mat"});
    // a folder that has gone opens at its nearest existing parent
    d.ws.appPath = (dir / "gone" / "away").string();
    d.click("frmLoad.cmdCancel");
    d.openLoad();
    EXPECT_EQ(d.desk.listPath("frmLoad.dirLoad"), dir.str());
}

// Loading puts the file's text into A as read, names the file in the main caption, moves appPath
// to the file's folder and unloads the dialog.
TEST(LoadDialog, LoadsTheFileIntoAAndTheNameIntoTheCaption) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    put(dir / "sub" / "m.mat", "1\t2\r\n3\t4\r\n");
    FileDesk d(dir);
    d.setA("old");
    d.openLoad();
    d.moveTo("frmLoad.dirLoad", (dir / "sub").string());
    d.select("frmLoad.fileLoad", "m.mat");
    d.click("frmLoad.cmdOK");
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.A(), "1\t2\r\n3\t4\r\n");
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora: m.mat");
    EXPECT_EQ(d.ws.appPath, (dir / "sub").string());
    EXPECT_EQ(d.desk.formState("frmLoad"), FormState::NotLoaded);
    // nothing but appPath changes in the workspace; the next reader sees a 2 x 2 matrix
    EXPECT_EQ(d.ws.rowA, 0);
    d.click("frmMain.cmdLP");
    EXPECT_EQ(d.ws.rowA, 2);
    EXPECT_EQ(d.ws.colA, 2);
    // a double-click in the file list loads as well
    put(dir / "sub" / "n.mat", "5");
    d.openLoad();
    d.select("frmLoad.fileLoad", "n.mat");
    // A double-click in the file list takes the same path as OK.
    d.p.dispatch("frmLoad.fileLoad", Event::DblClick);
    EXPECT_EQ(d.A(), "5\r\n");
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora: n.mat");
}

// A failed load shows one file error naming the file and the reason. A file
// that cannot be opened changes nothing (the dialog stays for another choice);
// an empty one loads as one empty line.
TEST(LoadDialog, FailuresShowOneFileErrorWithTheFileAndTheReason) {
    // Each case gives the selection, whether the file is removed after selecting, and the expected
    // message, A, caption and dialog state. The empty file still loads as "\r\n" and closes the
    // dialog, even though it also shows a message.
    TempDir dir;
    put(dir / "empty.mat", "");
    put(dir / "vanishing.mat", "1");
    const struct {
        const char* what;
        const char* select;
        bool removeFirst;
        std::string message;
        const char* a;
        const char* caption;
        FormState dialog;
    } cases[] = {
        {"no file selected", "", false, "ファイルエラー\n" + dir.str() + ": " + msg::kReasonNotSelected, "old", "Velmora",
         FormState::Shown},
        {"a file gone since it was listed", "vanishing.mat", true,
         "ファイルエラー\n" + (dir / "vanishing.mat").string() + ": " + msg::kReasonNoFile, "old", "Velmora",
         FormState::Shown},
        {"an empty file", "empty.mat", false, "ファイルエラー\n" + (dir / "empty.mat").string() + ": " + msg::kReasonEmpty,
         "\r\n", "Velmora: empty.mat", FormState::NotLoaded},
    };
    for (const auto& c : cases) {
        // A fresh desk for every case, so each case counts its own messages from zero.
        FileDesk d(dir);
        d.setA("old");
        d.openLoad();
        d.select("frmLoad.fileLoad", c.select);
        // Removed after it was listed and selected, to stand for a file deleted between listing
        // and loading.
        if (c.removeFirst) fs::remove(dir / c.select);
        d.click("frmLoad.cmdOK");
        ASSERT_EQ(d.desk.messages.size(), 1u) << c.what;
        EXPECT_EQ(d.desk.messages[0].text, c.message) << c.what;
        EXPECT_EQ(d.desk.messages[0].title, "ファイル読み込み") << c.what;
        EXPECT_EQ(d.desk.messages[0].icon, Icon::Exclamation) << c.what;
        EXPECT_EQ(d.A(), c.a) << c.what;
        EXPECT_EQ(d.desk.caption("frmMain"), c.caption) << c.what;
        EXPECT_EQ(d.desk.formState("frmLoad"), c.dialog) << c.what;
        // appPath stays at dir in every case, including the one that loaded, since that file lies
        // in dir.
        EXPECT_EQ(d.ws.appPath, dir.str()) << c.what;
    }
}

// Cancel after moving folders and selecting a file must leave A, caption and appPath as they were
// and unload the dialog.
TEST(LoadDialog, CancelChangesNothing) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    put(dir / "sub" / "m.mat", "1");
    FileDesk d(dir);
    d.setA("kept");
    d.openLoad();
    d.moveTo("frmLoad.dirLoad", (dir / "sub").string());
    d.select("frmLoad.fileLoad", "m.mat");
    d.click("frmLoad.cmdCancel");
    EXPECT_EQ(d.A(), "kept");
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora");
    EXPECT_EQ(d.ws.appPath, dir.str());
    EXPECT_EQ(d.desk.formState("frmLoad"), FormState::NotLoaded);
    EXPECT_TRUE(d.messages().empty());
}

// The file on disk follows matFileName, while the caption takes the typed name and appends ".mat":
// "A.B.mat" saves A.mat but shows "A.B.mat.mat".
TEST(SaveDialog, FileNameRuleAndCaption) {
    TempDir dir;
    const struct {
        const char* typed;
        const char* file;
        const char* caption;
    } cases[] = {
        {"DATA", "DATA.mat", "Velmora: DATA.mat"},
        {"DATA.MAT", "DATA.mat", "Velmora: DATA.MAT.mat"},
        {"DATA.mat", "DATA.mat", "Velmora: DATA.mat.mat"},
        {"A.B.mat", "A.mat", "Velmora: A.B.mat.mat"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, so the listing shows only the file just written.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        FileDesk d(dir);
        d.setA("1\t2\r\n3\t4");
        d.saveAs(c.typed);
        EXPECT_TRUE(d.messages().empty()) << c.typed;
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{c.file}) << c.typed;
        EXPECT_EQ(slurp(dir / c.file), "1\t2\r\n3\t4\r\n") << c.typed;
        EXPECT_EQ(d.desk.caption("frmMain"), c.caption) << c.typed;
        EXPECT_EQ(d.desk.formState("frmSave"), FormState::NotLoaded) << c.typed;
    }
}

TEST(SaveDialog, ADottedFolderDoesNotChangeTheName) {
    TempDir dir;
    fs::create_directory(dir / "MY.DIR");
    FileDesk d(dir);
    d.setA("7");
    d.openSave();
    // The save dialog opens with focus in the name box.
    EXPECT_EQ(d.desk.focus(), "frmSave.txtFname");
    d.moveTo("frmSave.dirSave", (dir / "MY.DIR").string());
    d.p.setText("frmSave.txtFname", "DATA");
    d.click("frmSave.cmdOK");
    // The dot in MY.DIR must not cut the file name; only the typed name is cut at its first dot.
    EXPECT_EQ(slurp(dir / "MY.DIR" / "DATA.mat"), "7\r\n");
    EXPECT_EQ(d.ws.appPath, (dir / "MY.DIR").string());
}

// OK with an empty name writes nothing and shows no message, yet appPath still follows the
// dialog's folder.
TEST(SaveDialog, AnEmptyNameWritesNothingAndKeepsTheDialog) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    FileDesk d(dir);
    d.setA("1");
    d.openSave();
    d.moveTo("frmSave.dirSave", (dir / "sub").string());
    // Focus is moved away first, so the check below shows that OK puts it back in the name box.
    d.desk.setFocus("frmMain.rtxtA");
    d.click("frmSave.cmdOK");
    EXPECT_TRUE(d.messages().empty());
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
    EXPECT_EQ(d.desk.formState("frmSave"), FormState::Shown);
    EXPECT_EQ(d.desk.focus(), "frmSave.txtFname");
    EXPECT_EQ(d.ws.appPath, (dir / "sub").string()) << "appPath follows every OK";
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora");
}

// Focusing the file list copies the selected file's name up to its first dot into the name box
// ("run.2.mat" gives "run") and sends focus back to the name box.
TEST(SaveDialog, TheFileListGivesTheNameUpToItsFirstDot) {
    TempDir dir;
    put(dir / "run.2.mat", "1");
    FileDesk d(dir);
    d.openSave();
    d.p.setText("frmSave.txtFname", "typed");
    // no selection: the name box keeps its text, the focus moves on
    d.desk.setFocus("frmSave.fileSave");
    // With nothing selected the typed text stays, but focus still returns to the name box.
    d.p.dispatch("frmSave.fileSave", Event::GotFocus);
    EXPECT_EQ(d.p.text("frmSave.txtFname"), "typed");
    EXPECT_EQ(d.desk.focus(), "frmSave.txtFname");
    d.select("frmSave.fileSave", "run.2.mat");
    d.desk.setFocus("frmSave.fileSave");
    d.p.dispatch("frmSave.fileSave", Event::GotFocus);
    EXPECT_EQ(d.p.text("frmSave.txtFname"), "run");
    EXPECT_EQ(d.desk.focus(), "frmSave.txtFname");
}

// The chosen folder is replaced by a plain file between choosing it and pressing OK.
TEST(SaveDialog, AFolderThatBecameAFileGivesOneFileErrorAndNoCaption) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    FileDesk d(dir);
    d.setA("1");
    d.openSave();
    d.moveTo("frmSave.dirSave", (dir / "sub").string());
    fs::remove(dir / "sub");
    put(dir / "sub", "now a file");
    d.p.setText("frmSave.txtFname", "x");
    d.click("frmSave.cmdOK");
    ASSERT_EQ(d.desk.messages.size(), 1u);
    // The message names the joined target path and the missing-folder reason.
    EXPECT_EQ(d.desk.messages[0].text, "ファイルエラー\n" + (dir / "sub" / "x.mat").string() + ": " + msg::kReasonNoFolder);
    EXPECT_EQ(d.desk.messages[0].title, "行列保存");
    EXPECT_EQ(d.desk.messages[0].icon, Icon::Exclamation);
    // The plain file standing where the folder was keeps its bytes.
    EXPECT_EQ(slurp(dir / "sub"), "now a file");
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora") << "nothing was saved";
    EXPECT_EQ(d.desk.formState("frmSave"), FormState::Shown) << "the typed name stays for another try";
}

// A has no final line end; saving adds one and loading gives the text back with it.
TEST(SaveDialog, SaveThenLoadGivesTheSameMatrix) {
    TempDir dir;
    FileDesk d(dir);
    const std::string a = " 1\t-2.5\r\n 3E+20\t .5";
    d.setA(a);
    d.saveAs("round");
    d.click("frmMain.cmdADel");
    d.openLoad();
    d.select("frmLoad.fileLoad", "round.mat");
    d.click("frmLoad.cmdOK");
    EXPECT_EQ(d.A(), a + "\r\n");
    // a text ending with CR LF gets no second one: round trips leave text and file as they are
    for (int i = 0; i < 3; ++i) {
        d.saveAs("round");
        EXPECT_EQ(slurp(dir / "round.mat"), a + "\r\n");
        d.openLoad();
        d.select("frmLoad.fileLoad", "round.mat");
        d.click("frmLoad.cmdOK");
        EXPECT_EQ(d.A(), a + "\r\n");
    }
    d.click("frmMain.cmdLP");
    EXPECT_EQ(d.ws.rowA, 2);
    // The .5 of the second row, second column, is read back as 0.5 at index (1, 1).
    EXPECT_EQ(d.ws.MatA(1, 1), 0.5);
    EXPECT_TRUE(d.messages().empty());
}

TEST(SaveDialog, CancelWritesNothing) {
    TempDir dir;
    FileDesk d(dir);
    d.setA("1");
    d.openSave();
    d.p.setText("frmSave.txtFname", "x");
    d.click("frmSave.cmdCancel");
    EXPECT_TRUE(fs::is_empty(dir.path));
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora");
    EXPECT_EQ(d.desk.formState("frmSave"), FormState::NotLoaded);
}

// The session runs list events from JSON: "path" sets a list's folder (relative names resolve
// against its current folder), "select" picks an item, "dblclick" and "focus" fire those events.
TEST(Session, ListEventsDriveTheDialogs) {
    TempDir dir;
    fs::create_directory(dir / "MY.DIR");
    put(dir / "MY.DIR" / "in.mat", "4\t5\r\n");
    json session = {{"folder", dir.str()},
                    {"events",
                     {{{"click", "frmMain.mnuFileLoad"}},
                      {{"path", "frmLoad.dirLoad"}, {"value", "MY.DIR"}},
                      {{"select", "frmLoad.fileLoad"}, {"item", "in.mat"}},
                      {{"dblclick", "frmLoad.fileLoad"}},
                      {{"click", "frmMain.mnuFileSave"}},
                      {{"select", "frmSave.fileSave"}, {"item", "in.mat"}},
                      {{"focus", "frmSave.fileSave"}},
                      {{"path", "frmSave.dirSave"}, {"value", ".."}}}}};
    json s = runSession(session.dump(), "/");
    EXPECT_EQ(s["forms"]["frmMain"]["texts"]["rtxtA"], "4\t5\r\n");
    EXPECT_EQ(s["forms"]["frmMain"]["caption"], "Velmora: in.mat");
    // The save dialog opened in MY.DIR because the load moved appPath there; its final ".." moved
    // both lists back to dir and cleared the file list's selection.
    EXPECT_EQ(s["workspace"]["appPath"], (dir / "MY.DIR").string());
    EXPECT_EQ(s["forms"]["frmSave"]["texts"]["txtFname"], "in");
    EXPECT_EQ(s["focus"], "frmSave.txtFname");
    EXPECT_EQ(s["forms"]["frmSave"]["lists"]["dirSave"]["path"], dir.str());
    EXPECT_EQ(s["forms"]["frmSave"]["lists"]["dirSave"]["items"], json({"MY.DIR"}));
    EXPECT_EQ(s["forms"]["frmSave"]["lists"]["fileSave"]["path"], dir.str());
    EXPECT_EQ(s["forms"]["frmSave"]["lists"]["fileSave"]["selected"], "");
    EXPECT_TRUE(s["messages"].empty());
}

// Each bad list event must raise UsageError rather than be ignored. The first targets a dialog
// that is not open; the rest target a control that is not a list, a folder that does not exist, a
// path event with no value, an item the list does not hold, and a file item on the folder list.
TEST(Session, BadListEventsAreUsageErrors) {
    TempDir dir;
    put(dir / "a.mat", "1");
    const json bad[] = {
        {{"path", "frmLoad.dirLoad"}, {"value", "/"}},  // the dialog is not open
        {{"path", "frmMain.rtxtA"}, {"value", "/"}},
        {{"path", "frmLoad.dirLoad"}, {"value", "no-such-folder"}},
        {{"path", "frmLoad.dirLoad"}},
        {{"select", "frmLoad.fileLoad"}, {"item", "b.mat"}},
        {{"select", "frmLoad.dirLoad"}, {"item", "a.mat"}},
    };
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        json events = json::array();
        // Every event but the first gets the load dialog opened first, so only the event itself is
        // at fault.
        if (i > 0) events.push_back({{"click", "frmMain.mnuFileLoad"}});
        events.push_back(bad[i]);
        json session = {{"folder", dir.str()}, {"events", events}};
        EXPECT_THROW(runSession(session.dump(), "/"), UsageError) << bad[i].dump();
    }
}

// A file dropped on the main window loads as the load dialog loads it; what
// cannot be loaded that way gives one message and changes nothing.
TEST(DropFiles, OneMatFileLoadsLikeTheDialogAndTheRestIsRefused) {
    // One existing file with a matrix extension in any case loads as the dialog would; two paths,
    // none, a folder named like a matrix file, another extension and a missing file each give
    // their message and leave A and caption untouched.
    TempDir dir;
    const std::string goneMessage = "ファイルエラー\n" + (dir / "gone.mat").string() + ": " + msg::kReasonNoFile;
    fs::create_directory(dir / "sub.mat");
    put(dir / "m.MAT", "1\t2\r\n3\t4\r\n");
    put(dir / "n.mat", "5\r\n");
    put(dir / "notes.txt", "7\r\n");
    struct Case {
        std::vector<std::string> paths;
        const char* message;  // nullptr: loaded
        const char* a;
        const char* caption;
    } cases[] = {
        {{(dir / "m.MAT").string()}, nullptr, "1\t2\r\n3\t4\r\n", "Velmora: m.MAT"},
        {{(dir / "n.mat").string(), (dir / "m.MAT").string()}, msg::kDropOneFile, "typed", "Velmora"},
        {{}, msg::kDropOneFile, "typed", "Velmora"},
        {{(dir / "sub.mat").string()}, msg::kDropFolder, "typed", "Velmora"},
        {{(dir / "notes.txt").string()}, msg::kDropNotMat, "typed", "Velmora"},
        {{(dir / "gone.mat").string()}, goneMessage.c_str(), "typed", "Velmora"},  // as the dialog: a file error, nothing lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paths.empty() ? std::string("none") : c.paths.front());
        // A plain Desktop starts with no test folder set, so the appPath check shows that a drop
        // sets appPath from the file's folder.
        Desktop d;
        d.setA("typed");
        dropFiles(d.p, c.paths);
        if (c.message) {
            ASSERT_FALSE(d.messages().empty());
            EXPECT_EQ(d.messages().front(), c.message);
        } else {
            EXPECT_TRUE(d.messages().empty());
            EXPECT_EQ(d.ws.appPath, dir.str());  // the next load dialog opens here
        }
        EXPECT_EQ(d.A(), c.a);
        EXPECT_EQ(d.desk.caption("frmMain"), c.caption);
    }
}
