// Reading a file, a pipe or standard input whole for velmora-cli's command mode.
#include "cli/cli_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "cli/cli_text.h"
#include "cli/descriptors.h"
#include "core/messages.h"
#include "core/pages.h"

namespace velmora::cli {

namespace {

// A path that names a descriptor of this program: its number, or -1.
int descriptorOf(const std::string& name) { return name == "/dev/stdin" ? STDIN_FILENO : numberedDescriptor(name); }

extern "C" void onAlarm(int) {}

// open() of a named pipe, given up after kPipeWaitSeconds without a writer.
int openPipeWaiting(const std::string& name) {
    struct sigaction sa {}, previous {};
    sa.sa_handler = onAlarm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: the alarm breaks the waiting open
    ::sigaction(SIGALRM, &sa, &previous);
    const unsigned before = ::alarm(kPipeWaitSeconds);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const int error = errno;
    ::alarm(0);
    ::sigaction(SIGALRM, &previous, nullptr);
    if (before > 0) ::alarm(before);
    errno = fd < 0 && error == EINTR ? ETIMEDOUT : error;
    return fd;
}

// One read(2) into dest, retried when a signal breaks it; 0 at the end.
std::size_t readSome(int fd, char* dest, std::size_t size, const std::string& name) {
    for (;;) {
        const ssize_t n = ::read(fd, dest, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
    }
}

// Bytes just read: no NUL (a binary file), and the whole within kMaxInputBytes.
void checkRead(const char* bytes, std::size_t n, std::size_t total, const std::string& name) {
    if (std::memchr(bytes, '\0', n)) throw InputError(fill(msg::kCliBinary, name));
    if (total > kMaxInputBytes) throw InputError(fill(msg::kCliTooLarge, name));
}

// Everything a descriptor gives until its end. A regular file is read into one
// string of the size fstat gives; should it grow meanwhile, what follows is
// read like a pipe. A pipe is read in blocks that grow with what came (from
// 64 KB up to 64 MB), which are then put together once: no byte is copied more
// than once, and the memory never exceeds twice the input.
std::string readDescriptor(int fd, const std::string& name) {
    std::string data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (static_cast<unsigned long long>(st.st_size) > kMaxInputBytes) throw InputError(fill(msg::kCliTooLarge, name));
        reserveLarge(data, static_cast<std::size_t>(st.st_size));
        data.resize(static_cast<std::size_t>(st.st_size));
        std::size_t have = 0;
        while (have < data.size()) {
            const std::size_t n = readSome(fd, data.data() + have, data.size() - have, name);
            if (n == 0) break;  // cut short while read
            checkRead(data.data() + have, n, have + n, name);
            have += n;
        }
        data.resize(have);
        if (have < static_cast<std::size_t>(st.st_size)) return data;
    }
    std::vector<std::string> blocks;
    std::size_t total = data.size(), blockSize = std::size_t(1) << 16;
    for (;;) {
        std::string block;
        reserveLarge(block, blockSize);
        block.resize(blockSize);
        std::size_t have = 0;
        while (have < block.size()) {
            const std::size_t n = readSome(fd, block.data() + have, block.size() - have, name);
            if (n == 0) break;
            checkRead(block.data() + have, n, total + have + n, name);
            have += n;
        }
        block.resize(have);
        total += have;
        if (have > 0) blocks.push_back(std::move(block));
        if (have < blockSize) break;
        blockSize = std::min<std::size_t>(blockSize * 2, std::size_t(1) << 26);
    }
    if (blocks.empty()) return data;
    if (data.empty() && blocks.size() == 1) return std::move(blocks.front());
    reserveLarge(data, total);
    for (std::string& b : blocks) {
        data.append(b);
        std::string().swap(b);
    }
    return data;
}

}  // namespace

int openForReading(const std::string& name) {
    if (const int fd = descriptorOf(name); fd >= 0) return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return -1;
    if (S_ISFIFO(st.st_mode)) return openPipeWaiting(name);
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

std::string readInput(const std::string& name) {
    if (name == "-") return readDescriptor(STDIN_FILENO, msg::kCliStdinName);
    const bool descriptor = descriptorOf(name) >= 0;
    struct stat st {};
    if (!descriptor) {
        if (::stat(name.c_str(), &st) != 0) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
        if (S_ISDIR(st.st_mode)) throw InputError(fill(msg::kCliCannotRead, name, std::strerror(EISDIR)));
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) throw InputError(fill(msg::kCliNotRegular, name));
        if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kMaxInputBytes)
            throw InputError(fill(msg::kCliTooLarge, name));
    }
    const int fd = openForReading(name);
    if (fd < 0) {
        if (errno == ETIMEDOUT) throw InputError(fill(msg::kCliPipeNoWriter, name, kPipeWaitSeconds));
        throw InputError(fill(msg::kCliCannotRead, name, std::strerror(errno)));
    }
    if (!descriptor) {
        // Reading waits for data like standard input does.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    try {
        std::string data = readDescriptor(fd, name);
        ::close(fd);
        return data;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

}  // namespace velmora::cli
