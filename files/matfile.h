#pragma once
// Matrix files: plain text, one matrix row per line, values separated by TAB,
// lines ended by CR LF. Reading and writing go step by step (open, read or
// write, end test, close); every failed step is reported once through the
// caller's error sink and the operation goes on with its next step.

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora {

using FileErrorSink = std::function<void()>;

// A file name in a folder: the folder, "/" unless it already ends with one,
// then the name (no drive letters, "/" separates folders).
std::string joinFolder(const std::string& folder, const std::string& name);

// The name the save command gives a typed name: everything after its first
// "." becomes "mat"; a name without "." gets ".mat" appended.
std::string matFileName(const std::string& typed);

// Reads a matrix file into a text. A line ends at CR, at CR LF or at the end
// of the file; a lone LF stays inside its line. Each line read is appended
// with CR LF. The steps that can fail, each reported once: opening (a missing
// file, a folder, a device or a pipe cannot be opened), every read (reading
// past the end is a failed read, which leaves the line as it was), and the
// end-of-file test (which then ends the reading). So a file that cannot be
// opened reports three failures and gives CR LF, an empty file reports one
// and gives CR LF. Never blocks on a pipe or device; any byte is kept as it is.
std::string readMatrixFile(const std::string& fileName, const FileErrorSink& fileError);

// Writes text followed by CR LF to fileName with the safe writer
// (files/safe_write.h): an existing file keeps its contents until the new ones
// are complete on the disk, and keeps its owner, group, mode, ACL, extended
// attributes and links; no temporary file is left behind. Each failed step is
// reported once with its reason: opening (no such folder, no write access,
// fileName is a folder or not a regular file, a read-only file, a file to
// rewrite in place that cannot be read back), which also fails the writing;
// writing (the disk is full, the file size limit); closing (the flush to the
// disk, the rename). After a failed write nothing more is reported.
using SaveErrorSink = std::function<void(std::error_code)>;
void writeMatrixFile(const std::string& fileName, std::string_view text, const SaveErrorSink& fileError);
// The same for callers that need no reason.
void writeMatrixFile(const std::string& fileName, std::string_view text, const FileErrorSink& fileError);

}  // namespace velmora
