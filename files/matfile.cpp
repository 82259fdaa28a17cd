#include "files/matfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>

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

// Writes all of bytes at offset; false at the first failed write.
bool writeAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

bool mayWrite(const fs::path& p, int how) { return ::faccessat(AT_FDCWD, p.c_str(), how, AT_EACCESS) == 0; }

// Saves a file without ever losing the old contents. Where it can, a new file
// is written beside the target and renamed over it once complete (the folder
// must be writable, and the target, if any, a regular file with one link owned
// by whoever saves, so that the rename keeps its links and owner). Otherwise
// the target is rewritten in place as careful editors do: its old contents are
// read into memory first and written back if the new contents cannot be
// written whole. The new contents come in one piece, complete in memory.
class SafeWriter {
public:
    SafeWriter() = default;
    // It owns its open file and its temporary file: a copy would close and
    // remove them a second time.
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;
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
            if (!S_ISREG(st.st_mode) || !mayWrite(target, W_OK)) return false;
            exists = true;
        } else if (errno != ENOENT) {
            return false;
        }
        target_ = target;
        fs::path folder = target.parent_path();
        if (folder.empty()) folder = ".";
        const bool replaceable = !exists || (st.st_nlink == 1 && st.st_uid == ::geteuid());
        if (replaceable && mayWrite(folder, W_OK | X_OK) && openBeside(folder, exists ? &st : nullptr)) return true;
        return exists && openInPlace();
    }

    // The whole new contents.
    bool write(std::string_view bytes) {
        if (!inPlace_) return writeAllAt(fd_, bytes, 0);
        changed_ = true;
        attempted_ = bytes.size();
        return writeAllAt(fd_, bytes, 0) && ::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0;
    }

    // Flushes the new contents to the disk and, for a new file, puts it in the
    // target's place.
    bool commit() {
        bool ok = ::fsync(fd_) == 0;
        if (inPlace_) {
            if (!ok) restore();
            changed_ = false;
            ok = ::close(fd_) == 0 && ok;
            fd_ = -1;
            return ok;
        }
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

    // Gives up: the new file is removed, a file changed in place gets its old contents back.
    void discard() {
        if (inPlace_ && changed_) restore();
        changed_ = false;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
    }

private:
    // A new file in folder, with the mode, owner and group of the old file when
    // there is one; false (nothing left behind) when it cannot be made so.
    bool openBeside(const fs::path& folder, const struct stat* old) {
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
        if (old && (::fchown(fd_, old->st_uid, old->st_gid) != 0 || ::fchmod(fd_, old->st_mode & 07777) != 0)) {
            discard();  // a group we cannot give the file: write in place instead
            return false;
        }
        return true;
    }

    bool openInPlace() {
        fd_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return false;
        struct stat st {};
        bool ok = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
        // The old contents, kept until the new ones are written whole. A file
        // that cannot be read back cannot be restored, and is not touched.
        try {
            char buffer[1 << 16];
            for (off_t at = 0; ok;) {
                const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ok = n == 0;
                    break;
                }
                old_.append(buffer, static_cast<std::size_t>(n));
                at += n;
            }
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        if (!ok) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        inPlace_ = true;
        return true;
    }

    // Puts the old contents back: the bytes the new ones may have overwritten,
    // and the old length.
    void restore() {
        writeAllAt(fd_, std::string_view(old_).substr(0, attempted_), 0);
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || st.st_size != static_cast<off_t>(old_.size()))
            ::ftruncate(fd_, static_cast<off_t>(old_.size()));
        ::fsync(fd_);
    }

    int fd_ = -1;
    fs::path temp_;
    fs::path target_;
    bool inPlace_ = false;
    bool changed_ = false;        // in place: the file may differ from old_
    std::size_t attempted_ = 0;   // in place: how many bytes the new contents cover
    std::string old_;             // in place: the old contents
};
static_assert(!std::is_copy_constructible_v<SafeWriter> && !std::is_copy_assignable_v<SafeWriter>);
static_assert(!std::is_move_constructible_v<SafeWriter> && !std::is_move_assignable_v<SafeWriter>);

}  // namespace

std::string readMatrixFile(const std::string& fileName, const FileErrorSink& fileError) {
    LineReader in;
    if (!in.open(fileName)) fileError();
    std::string text, line;
    bool end = false, first = true;
    do {
        if (!in.readLine(line)) fileError();
        // A byte-order mark that an editor wrote before the first line is no part of the matrix.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        first = false;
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
    bool written = false;
    if (opened) {
        std::string contents;
        try {
            contents.reserve(text.size() + 2);
            contents.append(text).append("\r\n");
            written = out.write(contents);
        } catch (const std::bad_alloc&) {
        }
    }
    if (!written) {
        fileError();
        out.discard();
        return;
    }
    if (!out.commit()) fileError();
}

}  // namespace velmora
