#pragma once
// Matrix files: plain text, one matrix row per line, values separated by TAB,
// lines ended by CR LF. Reading and writing go step by step (open, read or
// write, end test, close); every failed step is reported once through the
// caller's error sink and the operation goes on with its next step.

#include <functional>
#include <string>
#include <string_view>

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

// Writes text followed by CR LF to fileName without ever leaving a half-written
// file. Where the folder is writable and the old file (if any) is a regular
// file with one link owned by whoever saves, the bytes go to a new file in the
// same folder, which is flushed to the disk and then renamed over fileName.
// Otherwise (a folder the user cannot write, another user's file, a hard-linked
// file) the file is rewritten in place: its old contents are read into memory
// first and written back when the new contents cannot be written whole. Either
// way an existing file keeps its contents until the new ones are complete, and
// keeps its permissions, owner and links; no temporary file is left behind.
// Failures: opening (no such folder, no write access, fileName is a folder or
// not a regular file, a read-only file, a file to rewrite in place that cannot
// be read back), writing (the disk is full, the file size limit), and closing
// (the final flush or rename). A failed open also fails the write; after a
// failed write nothing more is reported and nothing is renamed.
void writeMatrixFile(const std::string& fileName, std::string_view text, const FileErrorSink& fileError);

}  // namespace velmora
