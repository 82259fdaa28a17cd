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

#include "files/save_system.h"

namespace velmora {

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
