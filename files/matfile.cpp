#include "files/matfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace velmora {

std::string joinFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string matFileName(const std::string& typed) {
    const auto dot = typed.find('.');
    if (dot == std::string::npos) return typed + ".mat";
    return typed.substr(0, dot + 1) + "mat";
}

namespace {

bool validName(const std::string& name) { return !name.empty() && name.find('\0') == std::string::npos; }

// A text file read one line at a time; only regular files are opened, so a
// pipe or a device can never make the reading wait or run for ever.
class LineReader {
public:
    bool open(const std::string& name) {
        std::error_code ec;
        if (!validName(name) || !fs::is_regular_file(fs::path(name), ec)) return false;
        buf_.pubsetbuf(buffer_, sizeof buffer_);
        open_ = buf_.open(name, std::ios::in | std::ios::binary) != nullptr;
        return open_;
    }
    // One line without its end; false (line unchanged) when nothing is left to read.
    bool readLine(std::string& line) {
        if (!open_ || buf_.sgetc() == std::char_traits<char>::eof()) return false;
        std::string l;
        for (;;) {
            const int c = buf_.sbumpc();
            if (c == std::char_traits<char>::eof()) break;
            if (c == '\r') {
                if (buf_.sgetc() == '\n') buf_.sbumpc();
                break;
            }
            l.push_back(static_cast<char>(c));
        }
        line.swap(l);
        return true;
    }
    // The end-of-file test; false when it cannot be made (no open file).
    bool atEnd(bool& end) {
        if (!open_) return false;
        end = buf_.sgetc() == std::char_traits<char>::eof();
        return true;
    }

private:
    std::filebuf buf_;
    char buffer_[1 << 16];
    bool open_ = false;
};

// A new file beside the target that replaces it only when complete.
class SafeWriter {
public:
    ~SafeWriter() { discard(); }

    bool open(const std::string& name) {
        if (!validName(name)) return false;
        fs::path target(name);
        std::error_code ec;
        // Write through a symbolic link to the file it names, as opening the link would.
        if (fs::is_symlink(target, ec)) {
            fs::path real = fs::canonical(target, ec);
            if (!ec) target = real;
        }
        struct stat st {};
        bool exists = false;
        if (::stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
            exists = true;
        } else if (errno != ENOENT) {
            return false;
        }
        fs::path folder = target.parent_path();
        if (folder.empty()) folder = ".";
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            fs::path temp = folder / (".velmora-save-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(counter++) + ".tmp");
            fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                temp_ = temp;
            else if (errno != EEXIST)
                return false;
        }
        if (fd_ < 0) return false;
        if (exists) {
            ::fchmod(fd_, st.st_mode & 07777);
            if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
                // Keeping the owner needs privileges; the new file is then ours.
            }
        }
        target_ = target;
        return true;
    }

    bool write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Flushes the new file to the disk and puts it in the target's place.
    bool commit() {
        bool ok = ::fsync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
        if (!ok) {
            ::unlink(temp_.c_str());
        } else {
            // Make the rename itself durable; a failure here loses nothing.
            const int dir = ::open(target_.parent_path().empty() ? "." : target_.parent_path().c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
        temp_.clear();
        return ok;
    }

    void discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
    }

private:
    int fd_ = -1;
    fs::path temp_;
    fs::path target_;
};

}  // namespace

std::string readMatrixFile(const std::string& fileName, const FileErrorSink& fileError) {
    LineReader in;
    if (!in.open(fileName)) fileError();
    std::string text, line;
    bool end = false;
    do {
        if (!in.readLine(line)) fileError();
        text += line;
        text += "\r\n";
        if (!in.atEnd(end)) {
            fileError();
            break;
        }
    } while (!end);
    return text;
}

void writeMatrixFile(const std::string& fileName, std::string_view text, const FileErrorSink& fileError) {
    SafeWriter out;
    const bool opened = out.open(fileName);
    if (!opened) fileError();
    const bool written = opened && out.write(text) && out.write("\r\n");
    if (!written) {
        fileError();
        out.discard();
        return;
    }
    if (!out.commit()) fileError();
}

}  // namespace velmora
