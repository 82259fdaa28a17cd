/*
 * Finds the reason text for a matrix file that cannot be read or written by looking at the file
 * and its folder with stat and access, and falls back to the errno the caller passes. readProblem
 * checks before reading, and fileProblem reuses it for failed reads and adds folder and permission
 * checks for writes.
 */
#include "files/problem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/messages.h"

namespace velmora {

namespace {

// The folder part of a name: "a/b.mat" gives "a", "/b.mat" gives "/", and a name without "/" gives
// ".".
std::string folderOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

// Unknown nonzero values add the strerror text in parentheses; 0 gives the bare failure text.
std::string errnoReason(int e) {
    switch (e) {
        case ENOENT: return msg::kReasonNoFile;
        case ENOTDIR: return msg::kReasonNoFolder;
        case EISDIR: return msg::kReasonIsFolder;
        case EACCES:
        case EPERM: return msg::kReasonNoPermission;
        case ENOSPC:
        case EDQUOT: return msg::kReasonDiskFull;
        case EROFS: return msg::kReasonReadOnly;
        case EFBIG: return msg::kReasonTooLarge;
        default: break;
    }
    if (e == 0) return msg::kReasonFailed;
    return std::string(msg::kReasonFailed) + " (" + std::strerror(e) + ")";
}

}  // namespace

std::optional<std::string> readProblem(const std::string& fileName, bool named) {
    if (!named) return std::string(msg::kReasonNotSelected);
    struct stat st {};
    // When stat fails, a missing or non-folder parent is reported first, so "x/y.mat" with no x
    // gives no folder rather than no file.
    if (::stat(fileName.c_str(), &st) != 0) {
        struct stat folder {};
        if (::stat(folderOf(fileName).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            return std::string(msg::kReasonNoFolder);
        return errno == ENOENT ? std::string(msg::kReasonNoFile) : errnoReason(errno);
    }
    if (S_ISDIR(st.st_mode)) return std::string(msg::kReasonIsFolder);
    if (!S_ISREG(st.st_mode)) return std::string(msg::kReasonNotRegular);
    if (::access(fileName.c_str(), R_OK) != 0) return std::string(msg::kReasonNoPermission);
    return std::nullopt;
}

std::string fileProblem(const std::string& fileName, bool writing, int errnoValue) {
    struct stat st {};
    const bool exists = ::stat(fileName.c_str(), &st) == 0;
    if (!writing) {
        if (auto problem = readProblem(fileName, true)) return *problem;
        // A read that failed on a file that can be opened but is empty is reported as empty.
        if (exists && st.st_size == 0) return msg::kReasonEmpty;
        return errnoReason(errnoValue);
    }
    struct stat folder {};
    if (::stat(folderOf(fileName).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return msg::kReasonNoFolder;
    if (exists && S_ISDIR(st.st_mode)) return msg::kReasonIsFolder;
    if (exists && !S_ISREG(st.st_mode)) return msg::kReasonNotRegular;
    // Refused only when the folder is not writable and the file either does not exist or is not
    // writable itself.
    if (::access(folderOf(fileName).c_str(), W_OK) != 0 && (!exists || ::access(fileName.c_str(), W_OK) != 0))
        return errno == EROFS ? msg::kReasonReadOnly : msg::kReasonNoPermission;
    return errnoReason(errnoValue);
}

std::string fileErrorText(const std::string& fileName, const std::string& reason) {
    return std::string(msg::kFileError) + "\n" + fileName + ": " + reason;
}

}  // namespace velmora
