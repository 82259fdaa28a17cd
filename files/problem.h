#pragma once
// Why a matrix file could not be read or written, in the words of a file
// error's second line.

#include <optional>
#include <string>

namespace velmora {

// What keeps a file from being opened for reading, found before reading:
// no file named, no such file or folder, a folder, not a regular file, no
// permission to read; none when it can be opened.
std::optional<std::string> readProblem(const std::string& fileName, bool named);
// Why reading or writing fileName failed, with errnoValue the error the
// failed step left (0 when unknown).
std::string fileProblem(const std::string& fileName, bool writing, int errnoValue);
// "ファイルエラー", then a line naming the file and the reason.
std::string fileErrorText(const std::string& fileName, const std::string& reason);

}  // namespace velmora
