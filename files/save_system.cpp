/*
 * Wraps the POSIX and Linux calls a save needs as virtual methods of SaveSystem, and turns the
 * -1-and-errno convention into a returned std::error_code that is captured right after the failing
 * call. Calls that a signal can interrupt (open, pread, pwrite, fsync, ftruncate) are repeated on
 * EINTR through the helpers in the anonymous namespace. Results of unknown size, such as link
 * targets and extended attribute lists and values, are fetched into buffers that are either
 * size-queried or grown. realSaveSystem hands out one shared instance whose methods go straight to
 * the kernel.
 */
#include "files/save_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace velmora {

namespace {

// Must run right after the failing call, before anything else, such as an allocation, could change
// errno.
std::error_code lastError() { return {errno, std::system_category()}; }

// Runs a call that sets errno on failure again while a signal interrupts it.
template <class Call>
std::error_code retried(Call call) {
    for (;;) {
        if (call() >= 0) return {};
        if (errno != EINTR) return lastError();
    }
}

// One pread or pwrite, again while a signal interrupts it; done is the number
// of bytes it moved (unchanged on failure).
template <class Call>
std::error_code moved(Call call, std::size_t& done) {
    ssize_t n = 0;
    // The lambda keeps the raw count in n, because retried only looks at its sign.
    const std::error_code ec = retried([&] { return n = call(); });
    // On failure done keeps its earlier value, so callers must check the returned code before
    // using done.
    if (!ec) done = static_cast<std::size_t>(n);
    return ec;
}

// Reads a list or a value of extended attributes: asks for the size, then
// fetches, again when it grew in between.
template <class Get>
std::error_code readAttr(Get get, std::string& out) {
    out.clear();
    // If the attribute keeps growing between the size query and the fetch, the loop gives up after
    // eight rounds with result_out_of_range instead of spinning.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return lastError();
        out.resize(static_cast<std::size_t>(size));
        // A size of 0 means no names or an empty value; calling get with an empty buffer would
        // only repeat the size query.
        if (size == 0) return {};
        const ssize_t got = get(out.data(), out.size());
        if (got >= 0) {
            // got can be below the queried size when the attribute shrank in between, so the
            // string is cut to it.
            out.resize(static_cast<std::size_t>(got));
            return {};
        }
        // ERANGE means the buffer became too small after the query, so the size is asked again;
        // any other errno ends the read.
        if (errno != ERANGE) return lastError();
    }
    return std::make_error_code(std::errc::result_out_of_range);
}

}  // namespace


std::error_code SaveSystem::open(const char* path, int flags, mode_t mode, int& fd) {
    for (;;) {
        fd = ::open(path, flags, mode);
        if (fd >= 0) return {};
        if (errno != EINTR) return lastError();
    }
}

std::error_code SaveSystem::close(int fd) { return ::close(fd) == 0 ? std::error_code{} : lastError(); }

std::error_code SaveSystem::fstat(int fd, struct stat& st) { return ::fstat(fd, &st) == 0 ? std::error_code{} : lastError(); }

std::error_code SaveSystem::stat(const char* path, struct stat& st) {
    return ::stat(path, &st) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::lstat(const char* path, struct stat& st) {
    return ::lstat(path, &st) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::readlink(const char* path, std::string& target) {
    // readlink neither ends its result with NUL nor reports truncation, so a result that fills the
    // buffer may be cut and is read again into one twice as large. For a 300-byte target, the
    // first call returns 256, which equals the size; the buffer grows to 512, and the next call
    // returns 300.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path, buffer.data(), buffer.size());
        if (n < 0) return lastError();
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return {};
        }
        if (buffer.size() >= (1u << 16)) return std::make_error_code(std::errc::filename_too_long);
        buffer.resize(buffer.size() * 2);
    }
}

std::error_code SaveSystem::access(const char* path, int how) {
    // AT_EACCESS checks the effective user and group, whereas plain access(2) checks the real
    // ones.
    return ::faccessat(AT_FDCWD, path, how, AT_EACCESS) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::pread(int fd, void* buffer, std::size_t size, off_t offset, std::size_t& done) {
    return moved([&] { return ::pread(fd, buffer, size, offset); }, done);
}

std::error_code SaveSystem::pwrite(int fd, const void* bytes, std::size_t size, off_t offset, std::size_t& done) {
    return moved([&] { return ::pwrite(fd, bytes, size, offset); }, done);
}

std::error_code SaveSystem::fsync(int fd) { return retried([&] { return ::fsync(fd); }); }

std::error_code SaveSystem::ftruncate(int fd, off_t length) { return retried([&] { return ::ftruncate(fd, length); }); }

std::error_code SaveSystem::rename(const char* from, const char* to) {
    return ::rename(from, to) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::unlink(const char* path) { return ::unlink(path) == 0 ? std::error_code{} : lastError(); }

std::error_code SaveSystem::linkFd(int fd, const char* path) {
    // Directly where the caller may (CAP_DAC_READ_SEARCH), else through /proc.
    if (::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return {};
    // An existing name at path is final, since the /proc route would fail the same way and
    // overwrite this errno.
    if (errno == EEXIST) return lastError();
    // With AT_SYMLINK_FOLLOW, the descriptor's /proc entry resolves to the open file itself, which
    // needs no capability.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::fchown(int fd, uid_t uid, gid_t gid) {
    return ::fchown(fd, uid, gid) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode) == 0 ? std::error_code{} : lastError(); }

std::error_code SaveSystem::llistxattr(const char* path, std::string& names) {
    return readAttr([&](char* b, std::size_t n) { return ::llistxattr(path, b, n); }, names);
}

std::error_code SaveSystem::lgetxattr(const char* path, const char* name, std::string& value) {
    return readAttr([&](char* b, std::size_t n) { return ::lgetxattr(path, name, b, n); }, value);
}

std::error_code SaveSystem::flistxattr(int fd, std::string& names) {
    return readAttr([&](char* b, std::size_t n) { return ::flistxattr(fd, b, n); }, names);
}

std::error_code SaveSystem::fgetxattr(int fd, const char* name, std::string& value) {
    return readAttr([&](char* b, std::size_t n) { return ::fgetxattr(fd, name, b, n); }, value);
}

std::error_code SaveSystem::fsetxattr(int fd, const char* name, std::string_view value) {
    return ::fsetxattr(fd, name, value.data(), value.size(), 0) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::fremovexattr(int fd, const char* name) {
    return ::fremovexattr(fd, name) == 0 ? std::error_code{} : lastError();
}

std::error_code SaveSystem::listFolder(const char* path, std::string& names) {
    DIR* dir = ::opendir(path);
    if (!dir) return lastError();
    names.clear();
    // readdir returns null both at the end and on error, and sets errno only on error, so errno is
    // cleared first to tell them apart.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        // Each name is followed by a NUL, the same layout as the attribute lists: "a" and "b" give
        // "a\0b\0".
        if (name != "." && name != "..") names.append(name).push_back('\0');
    }
    // The code is taken before closedir, which could change errno.
    const std::error_code ec = errno ? lastError() : std::error_code{};
    ::closedir(dir);
    return ec;
}

uid_t SaveSystem::geteuid() { return ::geteuid(); }
pid_t SaveSystem::getpid() { return ::getpid(); }
time_t SaveSystem::now() { return ::time(nullptr); }

SaveSystem& realSaveSystem() {
    // A function-local static is built on first use, and the language makes that initialization
    // happen once even across threads.
    static SaveSystem real;
    return real;
}

}  // namespace velmora
