/*
 * Keeps descriptors 0 to 2 open on /dev/null when the program starts with them closed, and
 * remembers which were closed. It also reads descriptor numbers out of /dev/fd and /proc/self/fd
 * paths and writes byte strings completely.
 */
#include "cli/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace velmora::cli {

namespace {

bool closedAtStart[3] = {false, false, false};

}  // namespace

void holdClosedStandardDescriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        // A descriptor that is open, or whose check fails with anything but EBADF, is left alone.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        closedAtStart[fd] = true;
        // open takes the lowest free number, so it normally lands on fd itself; dup2 covers any
        // other number.
        const int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

bool standardClosed(int fd) { return fd >= 0 && fd < 3 && closedAtStart[fd]; }

// "/dev/fd/7" gives 7, while "/dev/fd/" and "/dev/fd/7x" give -1.
int numberedDescriptor(std::string_view path) {
    for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(prefix)) continue;
        const std::string_view rest = path.substr(prefix.size());
        int fd = -1;
        auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fd);
        return ec == std::errc() && ptr == rest.data() + rest.size() && fd >= 0 ? fd : -1;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // An interrupted write is retried, and a partial one advances past the bytes written.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero-byte write sets errno to EIO, so the caller still finds a reason.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace velmora::cli
