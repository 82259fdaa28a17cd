#pragma once
// Saving a file so that it is never lost: the old contents stay whole until
// the new ones are complete on the disk, and the file keeps its owner, group,
// mode, ACL, extended attributes and links.
//
// Two ways, chosen per save:
// - Replace: the new contents go into a new file in the same folder (an
//   unnamed O_TMPFILE where the file system offers it, else a hidden
//   ".velmora-save-PID-N.tmp"), which gets the old file's owner, group,
//   extended attributes (system.posix_acl_access carries the ACL) and mode,
//   is flushed to the disk and then renamed over the target.
// - In place: for a hard-linked file, another user's file, a folder the user
//   cannot write, or whenever the replace way cannot carry every permission
//   over exactly. The old contents are read into memory first; the new ones
//   are written over them, cut to their length and flushed; should any step
//   fail, the whole old contents are written back, the old length is set and
//   the file is flushed again.
//
// Every system call goes through SaveSystem, which tests replace to make any
// call fail; each reports its failure as a std::error_code.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora {

// The system calls of a save. Each returns an empty error_code on success and
// the reason otherwise; none reads or leaves errno for the caller.
class SaveSystem {
public:
    virtual ~SaveSystem() = default;

    // open(2) and openat(2); fd is set on success.
    virtual std::error_code open(const char* path, int flags, mode_t mode, int& fd);
    virtual std::error_code close(int fd);
    virtual std::error_code fstat(int fd, struct stat& st);
    virtual std::error_code stat(const char* path, struct stat& st);
    virtual std::error_code lstat(const char* path, struct stat& st);
    virtual std::error_code readlink(const char* path, std::string& target);
    // Whether the effective user may access path (faccessat with AT_EACCESS).
    virtual std::error_code access(const char* path, int how);
    // One pread(2) or pwrite(2); done is the number of bytes moved.
    virtual std::error_code pread(int fd, void* buffer, std::size_t size, off_t offset, std::size_t& done);
    virtual std::error_code pwrite(int fd, const void* bytes, std::size_t size, off_t offset, std::size_t& done);
    virtual std::error_code fsync(int fd);
    virtual std::error_code ftruncate(int fd, off_t length);
    virtual std::error_code rename(const char* from, const char* to);
    virtual std::error_code unlink(const char* path);
    // Gives the unnamed file fd the name path (linkat of O_TMPFILE).
    virtual std::error_code linkFd(int fd, const char* path);
    virtual std::error_code fchown(int fd, uid_t uid, gid_t gid);
    virtual std::error_code fchmod(int fd, mode_t mode);
    // The names of the extended attributes, each ended by NUL, and one value:
    // of the file at path (not following a symbolic link) or of an open file.
    virtual std::error_code llistxattr(const char* path, std::string& names);
    virtual std::error_code lgetxattr(const char* path, const char* name, std::string& value);
    virtual std::error_code flistxattr(int fd, std::string& names);
    virtual std::error_code fgetxattr(int fd, const char* name, std::string& value);
    virtual std::error_code fsetxattr(int fd, const char* name, std::string_view value);
    virtual std::error_code fremovexattr(int fd, const char* name);
    // The names in a folder (without "." and "..").
    virtual std::error_code listFolder(const char* path, std::string& names);
    virtual uid_t geteuid();
    virtual pid_t getpid();
    virtual time_t now();
};

// The real system calls.
SaveSystem& realSaveSystem();

// Reasons of a failed save that are not a system call's errno.
enum class SaveError {
    NotRegularFile = 1,  // the target is a device, a pipe or a socket
    PermissionsNotKept,  // the new file's owner, mode or attributes differ from the old one's
};
const std::error_category& saveErrorCategory();
std::error_code make_error_code(SaveError e);

// The name pattern of this program's temporary files: ".velmora-save-", a
// number, "-", a number, ".tmp".
bool isSaveTempName(std::string_view name);

// Writes a whole file, as the comment at the top says. open, write and commit
// are the steps, each with its own failure; after a failed step, discard (or
// the destructor) leaves the old file as it was and no temporary file behind.
class SafeWriter {
public:
    explicit SafeWriter(SaveSystem& sys = realSaveSystem()) : sys_(sys) {}
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;
    ~SafeWriter() { discard(); }

    // Prepares the save of fileName (a symbolic link is followed to the file
    // it names, also a dangling one). Fails for a folder, a device or pipe, a
    // file the user may not write, a folder that is missing or not writable
    // where no file exists yet, and a file to rewrite in place that cannot be
    // read back whole.
    std::error_code open(const std::string& fileName);
    // The whole new contents: head, then tail (e.g. a text and its line end).
    // Both must stay valid until commit, which may write them a second time
    // (in place, when the new file cannot be renamed over the old one).
    std::error_code write(std::string_view head, std::string_view tail = {});
    // Flushes the new contents to the disk and puts them in the target's place.
    std::error_code commit();
    // Gives up: a new file is removed, a file changed in place gets its old contents back.
    void discard();

    // After open: whether the file is rewritten in place.
    bool inPlace() const { return inPlace_; }

private:
    std::error_code resolve(const std::string& fileName);
    std::error_code openReplace(const struct stat* old);
    std::error_code openUnnamed(const struct stat* old);
    std::error_code openNamed(const struct stat* old);
    std::error_code carryOver(int from, const struct stat& old);
    std::error_code openInPlace();
    std::error_code writeBoth();
    std::error_code writeAll(std::string_view bytes, off_t offset);
    std::error_code restore();
    std::error_code commitInPlace();
    std::error_code commitReplace();
    void removeStaleTemps();
    std::string tempName();
    void closeFd();

    SaveSystem& sys_;
    std::string target_, folder_;
    int fd_ = -1;
    std::string temp_;           // replace: the named temporary file, if any
    bool unnamed_ = false;       // replace: fd_ is an O_TMPFILE
    bool targetExists_ = false;
    bool inPlace_ = false;
    bool changed_ = false;       // in place: the file may differ from old_
    std::string old_;            // in place: the old contents
    std::string_view head_, tail_;  // the new contents
};

}  // namespace velmora

template <>
struct std::is_error_code_enum<velmora::SaveError> : std::true_type {};
