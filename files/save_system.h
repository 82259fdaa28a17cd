#pragma once
// The system calls of a save (files/safe_write.h), behind a class that tests
// replace to make any call fail.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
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

}  // namespace velmora
