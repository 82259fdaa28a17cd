// The safe writer: every system call made to fail in turn, ACLs and extended
// attributes across a save, kill -9 during a large save, and hostile targets.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/matfile.h"
#include "files/safe_write.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmora-save-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path operator/(const std::string& name) const { return path / name; }
};

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The POSIX ACL as the kernel keeps it in system.posix_acl_access: version 2,
// then (tag, permissions, id) per entry, sorted by tag.
std::string aclBlob(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> entries) {
    auto le = [](std::string& out, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string out;
    le(out, 2, 4);
    for (const auto& [tag, perm] : entries) {
        le(out, tag, 2);
        le(out, perm, 2);
        le(out, 0xffffffffu, 4);
    }
    return out;
}
constexpr std::uint16_t kUserObj = 0x01, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
// setfacl -m g::r,m::rw on a file of mode 0644
const std::string kNarrowGroupAcl = aclBlob({{kUserObj, 6}, {kGroupObj, 4}, {kMask, 6}, {kOther, 4}});
// a folder whose new files give everyone everything
const std::string kWideDefaultAcl = aclBlob({{kUserObj, 7}, {kGroupObj, 7}, {kMask, 7}, {kOther, 7}});

bool setAttr(const fs::path& p, const char* name, const std::string& value) {
    return ::setxattr(p.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Everything about a file that a save must keep or replace whole.
struct Snapshot {
    std::string contents;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    std::map<std::string, std::string> attrs;  // with the ACL

    static Snapshot of(const fs::path& p) {
        Snapshot s;
        s.contents = slurp(p);
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return s;
        EXPECT_EQ(static_cast<std::uintmax_t>(st.st_size), s.contents.size()) << p;
        s.uid = st.st_uid;
        s.gid = st.st_gid;
        s.mode = st.st_mode & 07777;
        s.links = st.st_nlink;
        s.inode = st.st_ino;
        std::string names(4096, '\0');
        const ssize_t n = ::listxattr(p.c_str(), names.data(), names.size());
        for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);) {
            const std::string name = names.c_str() + at;
            at += name.size() + 1;
            std::string value(4096, '\0');
            const ssize_t v = ::getxattr(p.c_str(), name.c_str(), value.data(), value.size());
            value.resize(v > 0 ? static_cast<std::size_t>(v) : 0);
            s.attrs[name] = value;
        }
        return s;
    }
    // All but the contents and the inode.
    bool samePermissions(const Snapshot& o) const {
        return uid == o.uid && gid == o.gid && mode == o.mode && links == o.links && attrs == o.attrs;
    }
};

// The real system calls, with the n-th call (counted from 1) failing with
// `error`; without O_TMPFILE when `noTmpfile`. Records the name of every call.
class FaultySystem : public SaveSystem {
public:
    int failAt = 0;
    std::errc error = std::errc::io_error;
    bool noTmpfile = false;
    std::vector<std::string> calls;

    std::string failed() const {
        return failAt >= 1 && failAt <= static_cast<int>(calls.size()) ? calls[failAt - 1] : "none";
    }

#define VELMORA_FAULT(name)                                                            \
    calls.push_back(name);                                                             \
    if (static_cast<int>(calls.size()) == failAt) return std::make_error_code(error);

    std::error_code open(const char* path, int flags, mode_t mode, int& fd) override {
        const bool tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
        VELMORA_FAULT(tmpfile ? "open O_TMPFILE" : "open")
        if (tmpfile && noTmpfile) return std::make_error_code(std::errc::operation_not_supported);
        return SaveSystem::open(path, flags, mode, fd);
    }
    std::error_code close(int fd) override {
        calls.push_back("close");
        const auto ec = SaveSystem::close(fd);  // a failed close closes too
        if (static_cast<int>(calls.size()) == failAt) return std::make_error_code(error);
        return ec;
    }
    std::error_code fstat(int fd, struct stat& st) override {
        VELMORA_FAULT("fstat")
        return SaveSystem::fstat(fd, st);
    }
    std::error_code stat(const char* path, struct stat& st) override {
        VELMORA_FAULT("stat")
        return SaveSystem::stat(path, st);
    }
    std::error_code lstat(const char* path, struct stat& st) override {
        VELMORA_FAULT("lstat")
        return SaveSystem::lstat(path, st);
    }
    std::error_code readlink(const char* path, std::string& target) override {
        VELMORA_FAULT("readlink")
        return SaveSystem::readlink(path, target);
    }
    std::error_code access(const char* path, int how) override {
        VELMORA_FAULT("access")
        return SaveSystem::access(path, how);
    }
    std::error_code pread(int fd, void* b, std::size_t n, off_t at, std::size_t& done) override {
        VELMORA_FAULT("pread")
        return SaveSystem::pread(fd, b, n, at, done);
    }
    // Writes half of what is asked before failing, as a disk that fills up does.
    std::error_code pwrite(int fd, const void* b, std::size_t n, off_t at, std::size_t& done) override {
        calls.push_back("pwrite");
        if (static_cast<int>(calls.size()) == failAt) {
            SaveSystem::pwrite(fd, b, n / 2, at, done);
            return std::make_error_code(error);
        }
        return SaveSystem::pwrite(fd, b, n, at, done);
    }
    std::error_code fsync(int fd) override {
        VELMORA_FAULT("fsync")
        return SaveSystem::fsync(fd);
    }
    std::error_code ftruncate(int fd, off_t length) override {
        VELMORA_FAULT("ftruncate")
        return SaveSystem::ftruncate(fd, length);
    }
    std::error_code rename(const char* from, const char* to) override {
        VELMORA_FAULT("rename")
        return SaveSystem::rename(from, to);
    }
    std::error_code unlink(const char* path) override {
        VELMORA_FAULT("unlink")
        return SaveSystem::unlink(path);
    }
    std::error_code linkFd(int fd, const char* path) override {
        VELMORA_FAULT("linkat")
        return SaveSystem::linkFd(fd, path);
    }
    std::error_code fchown(int fd, uid_t uid, gid_t gid) override {
        VELMORA_FAULT("fchown")
        return SaveSystem::fchown(fd, uid, gid);
    }
    std::error_code fchmod(int fd, mode_t mode) override {
        VELMORA_FAULT("fchmod")
        return SaveSystem::fchmod(fd, mode);
    }
    std::error_code llistxattr(const char* path, std::string& names) override {
        VELMORA_FAULT("llistxattr")
        return SaveSystem::llistxattr(path, names);
    }
    std::error_code lgetxattr(const char* path, const char* name, std::string& value) override {
        VELMORA_FAULT("lgetxattr")
        return SaveSystem::lgetxattr(path, name, value);
    }
    std::error_code flistxattr(int fd, std::string& names) override {
        VELMORA_FAULT("flistxattr")
        return SaveSystem::flistxattr(fd, names);
    }
    std::error_code fgetxattr(int fd, const char* name, std::string& value) override {
        VELMORA_FAULT("fgetxattr")
        return SaveSystem::fgetxattr(fd, name, value);
    }
    std::error_code fsetxattr(int fd, const char* name, std::string_view value) override {
        VELMORA_FAULT("fsetxattr")
        return SaveSystem::fsetxattr(fd, name, value);
    }
    std::error_code fremovexattr(int fd, const char* name) override {
        VELMORA_FAULT("fremovexattr")
        return SaveSystem::fremovexattr(fd, name);
    }
    std::error_code listFolder(const char* path, std::string& names) override {
        VELMORA_FAULT("listFolder")
        return SaveSystem::listFolder(path, names);
    }
#undef VELMORA_FAULT
};

// A save as writeMatrixFile makes it, through the given system calls.
std::error_code save(SaveSystem& sys, const fs::path& file, const std::string& text) {
    SafeWriter w(sys);
    std::error_code ec = w.open(file.string());
    if (!ec) ec = w.write(text, "\r\n");
    if (!ec) ec = w.commit();
    return ec;
}

std::optional<std::pair<uid_t, gid_t>> nobody() {
    if (::geteuid() != 0) return std::nullopt;
    const struct passwd* pw = ::getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) return std::nullopt;
    return std::make_pair(pw->pw_uid, pw->pw_gid);
}

// Whether this file system keeps ACLs and user attributes.
bool attributesWork(const fs::path& dir) {
    const fs::path probe = dir / "probe";
    put(probe, "");
    const bool ok = setAttr(probe, "system.posix_acl_access", kNarrowGroupAcl) && setAttr(probe, "user.velmora", "1");
    fs::remove(probe);
    return ok;
}

std::string matrixText(std::size_t bytes, char digit) {
    const std::string line = std::string(" ") + digit + "\t-" + digit + "\r\n";
    std::string out;
    out.reserve(bytes + line.size());
    while (out.size() < bytes) out += line;
    out.resize(bytes);
    return out;
}

}  // namespace

// Every call of a save made to fail in turn, on both ways of saving, for a
// longer and a shorter new text: the old file stays as it was in every byte
// and every permission, or the new one is complete with the old permissions;
// and nothing else is ever left in the folder.
TEST(SafeWriter, EveryFailingCallLeavesTheOldFileOrTheNewOne) {
    enum class Kind { Plain, PlainNoTmpfile, HardLinked, Foreign, PlainInWideDefaultAclFolder };
    const struct {
        const char* what;
        Kind kind;
    } kinds[] = {
        {"plain (replaced, O_TMPFILE)", Kind::Plain},
        {"plain (replaced, named temporary file)", Kind::PlainNoTmpfile},
        {"hard-linked (in place)", Kind::HardLinked},
        {"another user's (in place)", Kind::Foreign},
        {"plain without ACL in a folder whose default ACL is wide", Kind::PlainInWideDefaultAclFolder},
    };
    const auto other = nobody();
    const std::string old = matrixText(3614, '1');
    std::set<std::string> seen;
    for (const auto& k : kinds) {
        if (k.kind == Kind::Foreign && !other) {
            std::printf("[  SKIPPED ] %s: needs root and a \"nobody\" user\n", k.what);
            continue;
        }
        for (const std::size_t newSize : {std::size_t(9000), std::size_t(14)}) {
            const std::string text = matrixText(newSize, '7');
            bool withAttrs = false;
            // A fresh set-up; the folder and the snapshot of the file before.
            auto setUp = [&](TempDir& dir) {
                const fs::path box = dir / "box";
                fs::create_directory(box);
                withAttrs = attributesWork(box);
                const fs::path f = box / "m.mat";
                put(f, old);
                ::chmod(f.c_str(), 0644);
                if (k.kind == Kind::PlainInWideDefaultAclFolder) {
                    if (withAttrs) {
                        EXPECT_TRUE(setAttr(box, "system.posix_acl_default", kWideDefaultAcl));
                    }
                } else if (withAttrs) {
                    EXPECT_TRUE(setAttr(f, "system.posix_acl_access", kNarrowGroupAcl));
                    EXPECT_TRUE(setAttr(f, "user.velmora.note", "kept"));
                }
                if (k.kind == Kind::HardLinked) fs::create_hard_link(f, box / "twin.mat");
                if (k.kind == Kind::Foreign) {
                    EXPECT_EQ(::chown(f.c_str(), other->first, other->second), 0);
                }
                return box;
            };
            for (int failAt = 0;; ++failAt) {
                TempDir dir;
                const fs::path box = setUp(dir), f = box / "m.mat";
                const std::vector<std::string> names = namesIn(box);
                const Snapshot before = Snapshot::of(f);
                FaultySystem sys;
                sys.failAt = failAt;
                sys.noTmpfile = k.kind == Kind::PlainNoTmpfile;
                const std::error_code ec = save(sys, f, text);
                const Snapshot after = Snapshot::of(f);
                const std::string what = std::string(k.what) + ", " + std::to_string(newSize) + " bytes, call " +
                                          std::to_string(failAt) + " (" + sys.failed() + ") failing";
                seen.insert(sys.calls.begin(), sys.calls.end());
                if (failAt == 0) {
                    ASSERT_FALSE(ec) << what << ": " << ec.message();
                    const bool inPlace = k.kind == Kind::HardLinked || k.kind == Kind::Foreign;
                    EXPECT_EQ(after.inode == before.inode, inPlace) << what;
                }
                if (!ec || after.contents != old) {
                    EXPECT_EQ(after.contents, text + "\r\n") << what << ": neither the old file nor the new one";
                }
                if (ec && after.contents != old) {
                    // reported late (the rename is done, or the close after it): still complete
                    EXPECT_TRUE(sys.failed() == "close") << what << ": " << ec.message();
                }
                EXPECT_TRUE(after.samePermissions(before)) << what;
                if (k.kind == Kind::PlainInWideDefaultAclFolder) {
                    EXPECT_TRUE(after.attrs.empty()) << what << ": the folder's ACL must not widen the file";
                }
                EXPECT_EQ(namesIn(box), names) << what << ": something left in the folder";
                if (k.kind == Kind::HardLinked) {
                    EXPECT_EQ(slurp(box / "twin.mat"), after.contents) << what;
                }
                if (failAt > static_cast<int>(sys.calls.size())) break;  // no call was left to fail
            }
        }
    }
    // The calls of both ways of saving all had their turn.
    for (const char* call : {"open O_TMPFILE", "open", "pread", "pwrite", "fsync", "ftruncate", "rename", "linkat",
                             "fchown", "fchmod", "fsetxattr", "llistxattr", "lgetxattr", "flistxattr", "fgetxattr",
                             "fremovexattr", "close", "unlink", "listFolder"}) {
        if (!attributesWork(fs::temp_directory_path()) &&
            (std::string(call) == "fsetxattr" || std::string(call) == "fremovexattr" || std::string(call) == "lgetxattr"))
            continue;
        EXPECT_TRUE(seen.count(call)) << call << " was never made";
    }
}

// A file with `setfacl -m g::r,m::rw` and a user attribute, saved by the
// program: getfacl and getfattr show the same before and after, whether the
// file is replaced by a new one or rewritten in place.
TEST(SafeWriter, GetfaclAndGetfattrShowTheSameAfterASave) {
    TempDir dir;
    if (std::system("command -v setfacl >/dev/null && command -v getfattr >/dev/null") != 0)
        GTEST_SKIP() << "needs the packages acl and attr";
    const fs::path f = dir / "acl.mat";
    put(f, " 1\t 2\r\n");
    const std::string quoted = "'" + f.string() + "'";
    if (std::system(("setfacl -m g::r,m::rw " + quoted + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs";
    ASSERT_EQ(std::system(("setfattr -n user.velmora -v note " + quoted).c_str()), 0);
    auto show = [&] {
        const fs::path out = dir / "show.txt";
        std::system(("{ getfacl -p " + quoted + "; getfattr -d -m - " + quoted + "; } >'" + out.string() + "' 2>&1")
                        .c_str());
        const std::string text = slurp(out);
        fs::remove(out);
        return text;
    };
    const std::string before = show();
    ASSERT_NE(before.find("mask::rw-"), std::string::npos) << before;
    ASSERT_NE(before.find("group::r--"), std::string::npos) << before;
    ASSERT_NE(before.find("user.velmora=\"note\""), std::string::npos) << before;
    const ino_t inode = Snapshot::of(f).inode;
    int failures = 0;
    writeMatrixFile(f.string(), "3\t4", [&] { ++failures; });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(slurp(f), "3\t4\r\n");
    EXPECT_NE(Snapshot::of(f).inode, inode) << "replaced by a new file";
    EXPECT_EQ(show(), before);
    // in place (a second link) as well
    fs::create_hard_link(f, dir / "twin.mat");
    writeMatrixFile(f.string(), "5", [&] { ++failures; });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(slurp(f), "5\r\n");
    EXPECT_EQ(show(), before);
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"acl.mat", "twin.mat"}));
}

// Forty kill -9 at random moments of an 8 MB save: the target is always the
// old file or the new one, complete; whatever a kill left is removed by the
// next save once it is over a minute old. Half the saves go without O_TMPFILE.
TEST(SafeWriter, KillDuringALargeSaveLeavesTheOldFileOrTheNewOne) {
    TempDir dir;
    const fs::path f = dir / "big.mat";
    const std::size_t size = 8u << 20;
    std::string current = matrixText(size, '0') + "\r\n";
    put(f, current);
    // A save in a child process that says when it starts; SIGKILL may end it.
    auto startSave = [&](const std::string& text, bool noTmpfile) {
        int ready[2];
        if (::pipe(ready) != 0) return pid_t(-1);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            FaultySystem sys;  // fails nothing
            sys.noTmpfile = noTmpfile;
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(3);
            ::_exit(save(sys, f, text) ? 1 : 0);
        }
        ::close(ready[1]);
        char go = 0;
        if (pid > 0 && ::read(ready[0], &go, 1) != 1) go = 0;
        ::close(ready[0]);
        return go == 1 ? pid : pid_t(-1);
    };
    auto finish = [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // How long one save takes here (the quickest of three), to spread the kills over it.
    std::chrono::microseconds saveTime = std::chrono::hours(1);
    const std::string first = matrixText(size, '0');
    for (int i = 0; i < 3; ++i) {
        const pid_t pid = startSave(first, i == 1);
        ASSERT_GT(pid, 0);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(finish(pid), 0);
        saveTime = std::min(saveTime, std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - started));
    }
    current = first + "\r\n";
    std::mt19937 random(20240601);
    int oldKept = 0, newWritten = 0;
    for (int round = 1; round <= 40; ++round) {
        const std::string text = matrixText(size, static_cast<char>('0' + round % 10));
        const pid_t pid = startSave(text, round % 2 == 0);
        ASSERT_GT(pid, 0);
        std::uniform_int_distribution<long long> moment(0, saveTime.count() * 5 / 4);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        const int status = finish(pid);
        EXPECT_TRUE(status == -1 || status == 0) << "round " << round << ": the save failed";
        const std::string now = slurp(f);
        if (now == current) {
            ++oldKept;
        } else {
            EXPECT_TRUE(now == text + "\r\n") << "round " << round << ": " << now.size() << " bytes, neither old nor new";
            current = now;
            ++newWritten;
        }
    }
    std::printf("[          ] %d saves killed before their end, %d after (one save: %lld us)\n", oldKept, newWritten,
                static_cast<long long>(saveTime.count()));
    // What the kills left (named temporary files only) is over a minute old by
    // now, say; the next save removes it and leaves only the target.
    for (const auto& e : fs::directory_iterator(dir.path)) {
        if (e.path() == f) continue;
        EXPECT_TRUE(isSaveTempName(e.path().filename().string())) << e.path();
        const struct timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ::utimensat(AT_FDCWD, e.path().c_str(), old, AT_SYMLINK_NOFOLLOW);
    }
    int failures = 0;
    writeMatrixFile(f.string(), "1", [&] { ++failures; });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"big.mat"});
}

// Stale temporary files: only this program's name pattern, only the user's
// own, only when over a minute old, only regular files.
TEST(SafeWriter, RemovesOnlyItsOwnStaleTemporaryFiles) {
    TempDir dir;
    const time_t now = ::time(nullptr);
    auto age = [&](const fs::path& p, time_t seconds) {
        const struct timespec t[2] = {{now - seconds, 0}, {now - seconds, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
    };
    const struct {
        const char* name;
        time_t age;
        bool folder;
        bool removed;
    } cases[] = {
        {".velmora-save-12-3.tmp", 120, false, true},
        {".velmora-save-12-4.tmp", 10, false, false},       // a save running now
        {".velmora-save-x-4.tmp", 120, false, false},       // not the pattern
        {".velmora-save-12-4.tmp.keep", 120, false, false},
        {"velmora-save-12-5.tmp", 120, false, false},
        {".velmora-save-13-1.tmp", 120, true, false},       // a folder
    };
    for (const auto& c : cases) {
        if (c.folder)
            fs::create_directory(dir / c.name);
        else
            put(dir / c.name, "x");
        age(dir / c.name, c.age);
    }
    std::vector<std::string> expected = {"m.mat"};
    if (const auto other = nobody()) {
        put(dir / ".velmora-save-14-1.tmp", "someone else's");
        ASSERT_EQ(::chown((dir / ".velmora-save-14-1.tmp").c_str(), other->first, other->second), 0);
        age(dir / ".velmora-save-14-1.tmp", 120);
        expected.push_back(".velmora-save-14-1.tmp");
    }
    for (const auto& c : cases)
        if (!c.removed) expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    for (const bool tmpfile : {true, false}) {
        FaultySystem sys;
        sys.noTmpfile = !tmpfile;
        EXPECT_FALSE(save(sys, dir / "m.mat", "1"));
        EXPECT_EQ(namesIn(dir.path), expected) << "O_TMPFILE " << tmpfile;
    }
}

// Hostile targets: the old file intact or the new one complete, one clear
// reason, never a wider permission.
TEST(SafeWriter, HostileTargets) {
    TempDir dir;
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "elsewhere");
    // A dangling link names the file the save creates; the link stays.
    fs::create_symlink(dir / "real" / "new.mat", dir / "dangling.mat");
    EXPECT_FALSE(save(realSaveSystem(), dir / "dangling.mat", "1"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.mat"));
    EXPECT_EQ(slurp(dir / "real" / "new.mat"), "1\r\n");
    // ... a relative one too, through a chain of links
    fs::create_symlink("real/rel.mat", dir / "rel-link.mat");
    fs::create_symlink("rel-link.mat", dir / "chain.mat");
    EXPECT_FALSE(save(realSaveSystem(), dir / "chain.mat", "2"));
    EXPECT_EQ(slurp(dir / "real" / "rel.mat"), "2\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "chain.mat"));
    // A dangling link into a missing folder: nothing is made.
    fs::create_symlink(dir / "missing" / "x.mat", dir / "nowhere.mat");
    EXPECT_EQ(save(realSaveSystem(), dir / "nowhere.mat", "3"), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::is_symlink(dir / "nowhere.mat"));
    // A link to another folder is a folder.
    fs::create_directory_symlink(dir / "elsewhere", dir / "folder.mat");
    EXPECT_EQ(save(realSaveSystem(), dir / "folder.mat", "4"), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    // A link loop.
    fs::create_symlink(dir / "loop-b.mat", dir / "loop-a.mat");
    fs::create_symlink(dir / "loop-a.mat", dir / "loop-b.mat");
    EXPECT_EQ(save(realSaveSystem(), dir / "loop-a.mat", "5"), std::errc::too_many_symbolic_link_levels);
    // A pipe is not a regular file, and says so.
    ASSERT_EQ(::mkfifo((dir / "pipe.mat").c_str(), 0600), 0);
    const std::error_code pipe = save(realSaveSystem(), dir / "pipe.mat", "6");
    EXPECT_EQ(pipe, SaveError::NotRegularFile);
    EXPECT_EQ(pipe.message(), "not a regular file");
    // A folder that forbids the rename (a sticky bit, a file mounted on its
    // own): the file is rewritten in place.
    for (const std::errc refusal : {std::errc::operation_not_permitted, std::errc::device_or_resource_busy}) {
        const fs::path f = dir / "sticky.mat";
        put(f, "old\r\n");
        FaultySystem count;  // where the rename comes
        count.noTmpfile = true;
        put(dir / "count.mat", "old\r\n");
        ASSERT_FALSE(save(count, dir / "count.mat", "x"));
        fs::remove(dir / "count.mat");
        FaultySystem sys;
        sys.noTmpfile = true;
        sys.error = refusal;
        sys.failAt = static_cast<int>(std::find(count.calls.begin(), count.calls.end(), "rename") - count.calls.begin()) + 1;
        const Snapshot before = Snapshot::of(f);
        EXPECT_FALSE(save(sys, f, "new"));
        EXPECT_EQ(sys.failed(), "rename");
        const Snapshot after = Snapshot::of(f);
        EXPECT_EQ(after.contents, "new\r\n");
        EXPECT_EQ(after.inode, before.inode) << "rewritten in place";
        EXPECT_TRUE(after.samePermissions(before));
    }
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"chain.mat", "dangling.mat", "elsewhere", "folder.mat",
                                                            "loop-a.mat", "loop-b.mat", "nowhere.mat", "pipe.mat",
                                                            "real", "rel-link.mat", "sticky.mat"}));
}

// A user whose file has a group that is no longer theirs: the new file could
// not get that group, so the file is rewritten in place and keeps it.
TEST(SafeWriter, AnOwnerThatCannotBeRestoredMeansInPlace) {
    const auto other = nobody();
    if (!other) GTEST_SKIP() << "needs root and a \"nobody\" user";
    TempDir dir;
    ::chmod(dir.path.c_str(), 0777);
    const fs::path f = dir / "group.mat";
    put(f, "old\r\n");
    ASSERT_EQ(::chown(f.c_str(), other->first, 0), 0);  // group root, which nobody is not in
    ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    const Snapshot before = Snapshot::of(f);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(other->second) != 0 || ::setuid(other->first) != 0) ::_exit(100);
        ::_exit(save(realSaveSystem(), f, "new") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const Snapshot after = Snapshot::of(f);
    EXPECT_EQ(after.contents, "new\r\n");
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_TRUE(after.samePermissions(before));
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"group.mat"});
}

// A full file system (a small tmpfs, when this test may mount one): a save
// that does not fit fails with "No space left on device" and leaves the old
// file whole, both ways of saving.
TEST(SafeWriter, AFullFileSystemKeepsTheOldFile) {
    TempDir dir;
    const fs::path mnt = dir / "tmpfs";
    fs::create_directory(mnt);
    if (::geteuid() != 0 || ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const std::string old = matrixText(20000, '1');
    put(mnt / "plain.mat", old);
    put(mnt / "linked.mat", old);
    fs::create_hard_link(mnt / "linked.mat", mnt / "twin.mat");
    {
        std::ofstream fill(mnt / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    }
    const std::vector<std::string> names = namesIn(mnt);
    for (const char* name : {"plain.mat", "linked.mat"}) {
        for (const std::size_t size : {std::size_t(64000), std::size_t(30000)}) {
            const std::error_code ec = save(realSaveSystem(), mnt / name, matrixText(size, '7'));
            EXPECT_EQ(ec, std::errc::no_space_on_device) << name << " " << size << ": " << ec.message();
            EXPECT_EQ(slurp(mnt / name), old) << name;
            EXPECT_EQ(namesIn(mnt), names) << name;
        }
    }
    EXPECT_EQ(slurp(mnt / "twin.mat"), old);
}
