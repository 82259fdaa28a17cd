#include "files/safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <new>
#include <vector>

namespace velmora {

namespace {

class SaveErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "velmora-save"; }
    std::string message(int e) const override {
        switch (static_cast<SaveError>(e)) {
            case SaveError::NotRegularFile: return "not a regular file";
            case SaveError::PermissionsNotKept: return "the permissions of the file cannot be kept";
        }
        return "save error";
    }
};

}  // namespace

const std::error_category& saveErrorCategory() {
    static const SaveErrorCategory category;
    return category;
}

std::error_code make_error_code(SaveError e) { return {static_cast<int>(e), saveErrorCategory()}; }

namespace {

constexpr std::string_view kTempPrefix = ".velmora-save-", kTempSuffix = ".tmp";
constexpr time_t kStaleSeconds = 60;
constexpr int kMaxLinks = 40;

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string inFolder(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// The NUL-ended names of a list, in order.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > at) out.emplace_back(list, at, stop - at);
        at = stop + 1;
    }
    return out;
}

// Attributes not supported here count as none.
bool noAttributes(const std::error_code& ec) {
    return ec == std::errc::not_supported || ec == std::errc::operation_not_supported;
}

}  // namespace

bool isSaveTempName(std::string_view name) {
    if (name.size() <= kTempPrefix.size() + kTempSuffix.size() || name.substr(0, kTempPrefix.size()) != kTempPrefix ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
        return false;
    name = name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - kTempSuffix.size());
    const auto dash = name.find('-');
    return dash != std::string_view::npos && allDigits(name.substr(0, dash)) && allDigits(name.substr(dash + 1));
}

std::string SafeWriter::tempName() {
    static std::atomic<unsigned> counter{0};
    return inFolder(folder_, std::string(kTempPrefix) + std::to_string(sys_.getpid()) + "-" +
                                 std::to_string(counter++) + std::string(kTempSuffix));
}

// Follows symbolic links to the name of the file itself, which may not exist
// yet (a dangling link names the file the save creates).
std::error_code SafeWriter::resolve(const std::string& fileName) {
    if (fileName.empty() || fileName.find('\0') != std::string::npos)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    std::string path = fileName;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (const auto ec = sys_.lstat(path.c_str(), st)) {
            if (ec != std::errc::no_such_file_or_directory) return ec;
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (hop == kMaxLinks) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        std::string link;
        if (const auto ec = sys_.readlink(path.c_str(), link)) return ec;
        if (link.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
        path = link.front() == '/' ? link : inFolder(folderOf(path), link);
    }
    target_ = path;
    folder_ = folderOf(path);
    return {};
}

std::error_code SafeWriter::open(const std::string& fileName) {
    discard();
    inPlace_ = false;
    if (const auto ec = resolve(fileName)) return ec;
    struct stat st {};
    if (const auto ec = sys_.stat(target_.c_str(), st)) {
        if (ec != std::errc::no_such_file_or_directory) return ec;
        targetExists_ = false;
    } else {
        if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        if (!S_ISREG(st.st_mode)) return SaveError::NotRegularFile;
        if (const auto denied = sys_.access(target_.c_str(), W_OK)) return denied;
        targetExists_ = true;
    }
    // A new file renamed over the old one keeps its links and owner only when
    // it has one link and belongs to whoever saves.
    const bool replaceable = !targetExists_ || (st.st_nlink == 1 && st.st_uid == sys_.geteuid());
    std::error_code replaceError;
    if (replaceable) {
        replaceError = sys_.access(folder_.c_str(), W_OK | X_OK);
        if (!replaceError) replaceError = openReplace(targetExists_ ? &st : nullptr);
        if (!replaceError) return {};
    }
    if (!targetExists_) return replaceError;
    return openInPlace();
}

std::error_code SafeWriter::openReplace(const struct stat* old) {
    removeStaleTemps();
    if (!openUnnamed(old)) return {};
    return openNamed(old);
}

std::error_code SafeWriter::openUnnamed(const struct stat* old) {
    int fd = -1;
    // Unnamed: nobody can open it, but it starts as narrow as can be when it
    // is to take an old file's permissions.
    if (const auto ec = sys_.open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, old ? 0600 : 0666, fd)) return ec;
    fd_ = fd;
    unnamed_ = true;
    if (old) {
        if (const auto ec = carryOver(fd_, *old)) {
            closeFd();
            unnamed_ = false;
            return ec;
        }
    }
    return {};
}

std::error_code SafeWriter::openNamed(const struct stat* old) {
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = tempName();
        int fd = -1;
        // Only the owner can open it until it has the old file's permissions;
        // a new file starts with those the folder gives (umask, default ACL).
        ec = sys_.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666, fd);
        if (ec == std::errc::file_exists) continue;
        if (ec) return ec;
        fd_ = fd;
        temp_ = name;
        break;
    }
    if (ec) return ec;
    if (old) {
        if ((ec = carryOver(fd_, *old))) {
            closeFd();
            sys_.unlink(temp_.c_str());
            temp_.clear();
            return ec;
        }
    }
    return {};
}

// Gives the new file fd the owner, group, extended attributes (with the ACL)
// and mode of the old file, and checks that it has exactly these. Any
// difference is a failure: the save then goes in place.
std::error_code SafeWriter::carryOver(int fd, const struct stat& old) {
    if (const auto ec = sys_.fchown(fd, old.st_uid, old.st_gid)) return ec;
    std::string list;
    std::error_code ec = sys_.llistxattr(target_.c_str(), list);
    if (ec && !noAttributes(ec)) return ec;
    const std::vector<std::string> oldNames = ec ? std::vector<std::string>{} : splitNames(list);
    ec = sys_.flistxattr(fd, list);
    if (ec && !noAttributes(ec)) return ec;
    const std::vector<std::string> newNames = ec ? std::vector<std::string>{} : splitNames(list);
    // What the new file got from the folder (a default ACL) and the old one has not.
    for (const auto& name : newNames)
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end())
            if ((ec = sys_.fremovexattr(fd, name.c_str()))) return ec;
    std::vector<std::string> values;
    for (const auto& name : oldNames) {
        std::string value, present;
        if ((ec = sys_.lgetxattr(target_.c_str(), name.c_str(), value))) return ec;
        // Set only what differs: an attribute the file got already (a security
        // label) may not be settable by the user.
        const bool same = std::find(newNames.begin(), newNames.end(), name) != newNames.end() &&
                          !sys_.fgetxattr(fd, name.c_str(), present) && present == value;
        if (!same && (ec = sys_.fsetxattr(fd, name.c_str(), value))) return ec;
        values.push_back(std::move(value));
    }
    // The mode last: it sets the ACL mask from the group bits, which the old
    // mode holds, and puts back set-user-ID and set-group-ID bits that fchown clears.
    if ((ec = sys_.fchmod(fd, old.st_mode & 07777))) return ec;

    struct stat now {};
    if ((ec = sys_.fstat(fd, now))) return ec;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid || (now.st_mode & 07777) != (old.st_mode & 07777))
        return SaveError::PermissionsNotKept;
    ec = sys_.flistxattr(fd, list);
    if (ec && !noAttributes(ec)) return ec;
    std::vector<std::string> finalNames = ec ? std::vector<std::string>{} : splitNames(list);
    std::vector<std::string> sortedOld = oldNames;
    std::sort(finalNames.begin(), finalNames.end());
    std::sort(sortedOld.begin(), sortedOld.end());
    if (finalNames != sortedOld) return SaveError::PermissionsNotKept;
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
        std::string value;
        if ((ec = sys_.fgetxattr(fd, oldNames[i].c_str(), value))) return ec;
        if (value != values[i]) return SaveError::PermissionsNotKept;
    }
    return {};
}

std::error_code SafeWriter::openInPlace() {
    int fd = -1;
    if (const auto ec = sys_.open(target_.c_str(), O_RDWR | O_CLOEXEC, 0, fd)) return ec;
    fd_ = fd;
    struct stat st {};
    std::error_code ec = sys_.fstat(fd_, st);
    if (!ec && !S_ISREG(st.st_mode)) ec = SaveError::NotRegularFile;
    // The old contents, kept until the new ones are complete on the disk. A
    // file that cannot be read back whole cannot be restored, and is not touched.
    try {
        old_.clear();
        if (!ec && st.st_size > 0) old_.reserve(static_cast<std::size_t>(st.st_size));
        std::vector<char> buffer(1 << 16);
        for (off_t at = 0; !ec;) {
            std::size_t got = 0;
            ec = sys_.pread(fd_, buffer.data(), buffer.size(), at, got);
            if (ec || got == 0) break;
            old_.append(buffer.data(), got);
            at += static_cast<off_t>(got);
        }
    } catch (const std::bad_alloc&) {
        ec = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::length_error&) {
        ec = std::make_error_code(std::errc::not_enough_memory);
    }
    if (ec) {
        closeFd();
        std::string().swap(old_);
        return ec;
    }
    inPlace_ = true;
    return {};
}

std::error_code SafeWriter::writeAll(std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        std::size_t done = 0;
        if (const auto ec = sys_.pwrite(fd_, bytes.data(), bytes.size(), offset, done)) return ec;
        if (done == 0) return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(done);
        offset += static_cast<off_t>(done);
    }
    return {};
}

std::error_code SafeWriter::writeBoth() {
    if (const auto ec = writeAll(head_, 0)) return ec;
    if (const auto ec = writeAll(tail_, static_cast<off_t>(head_.size()))) return ec;
    if (inPlace_ && head_.size() + tail_.size() < old_.size())
        return sys_.ftruncate(fd_, static_cast<off_t>(head_.size() + tail_.size()));
    return {};
}

std::error_code SafeWriter::write(std::string_view head, std::string_view tail) {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    head_ = head;
    tail_ = tail;
    if (inPlace_) changed_ = true;
    const std::error_code ec = writeBoth();
    if (ec && inPlace_) {
        restore();
        changed_ = false;
    }
    return ec;
}

// The whole old contents back, then the old length, then to the disk: every
// step is tried even when one before it failed.
std::error_code SafeWriter::restore() {
    std::error_code first = writeAll(old_, 0);
    if (const auto ec = sys_.ftruncate(fd_, static_cast<off_t>(old_.size())); ec && !first) first = ec;
    if (const auto ec = sys_.fsync(fd_); ec && !first) first = ec;
    return first;
}

std::error_code SafeWriter::commit() {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    return inPlace_ ? commitInPlace() : commitReplace();
}

std::error_code SafeWriter::commitInPlace() {
    std::error_code ec = sys_.fsync(fd_);
    if (ec) restore();
    changed_ = false;
    const std::error_code closed = sys_.close(fd_);
    fd_ = -1;
    std::string().swap(old_);
    return ec ? ec : closed;
}

std::error_code SafeWriter::commitReplace() {
    std::error_code ec = sys_.fsync(fd_);
    if (!ec && unnamed_) {
        // Straight to the name when there is no file yet; else to a temporary
        // name and renamed over the old file, as a named file is.
        if (!targetExists_) {
            ec = sys_.linkFd(fd_, target_.c_str());
            if (!ec) {
                closeFd();
                unnamed_ = false;
                return {};
            }
        }
        if (targetExists_ || ec == std::errc::file_exists) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                const std::string name = tempName();
                ec = sys_.linkFd(fd_, name.c_str());
                if (ec == std::errc::file_exists) continue;
                if (!ec) temp_ = name;
                break;
            }
        }
    }
    if (ec) {
        discard();
        return ec;
    }
    const std::error_code closed = sys_.close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (closed) {
        discard();
        return closed;
    }
    ec = sys_.rename(temp_.c_str(), target_.c_str());
    if (ec) {
        discard();
        // The folder forbids replacing the file (a sticky bit, a file mounted
        // on its own): rewrite it in place instead.
        if (targetExists_ && (ec == std::errc::operation_not_permitted || ec == std::errc::permission_denied ||
                              ec == std::errc::device_or_resource_busy || ec == std::errc::cross_device_link)) {
            if (const auto again = openInPlace()) return again;
            if (const auto again = write(head_, tail_)) return again;
            return commitInPlace();
        }
        return ec;
    }
    temp_.clear();
    // Make the rename itself durable; a failure here loses nothing.
    int dir = -1;
    if (!sys_.open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, dir)) {
        sys_.fsync(dir);
        sys_.close(dir);
    }
    return {};
}

void SafeWriter::closeFd() {
    if (fd_ >= 0) sys_.close(fd_);
    fd_ = -1;
}

void SafeWriter::discard() {
    if (inPlace_ && changed_ && fd_ >= 0) restore();
    changed_ = false;
    closeFd();
    unnamed_ = false;
    if (!temp_.empty()) sys_.unlink(temp_.c_str());
    temp_.clear();
    std::string().swap(old_);
}

// This program's temporary files that a killed save left in the folder: its
// name pattern, regular, the user's own, untouched for over a minute.
void SafeWriter::removeStaleTemps() {
    std::string names;
    if (sys_.listFolder(folder_.c_str(), names)) return;
    const uid_t me = sys_.geteuid();
    const time_t now = sys_.now();
    for (const auto& name : splitNames(names)) {
        if (!isSaveTempName(name)) continue;
        const std::string path = inFolder(folder_, name);
        struct stat st {};
        if (sys_.lstat(path.c_str(), st) || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        if (st.st_mtime > now - kStaleSeconds) continue;
        sys_.unlink(path.c_str());
    }
}

}  // namespace velmora
