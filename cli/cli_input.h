#pragma once
// Input of velmora-cli's command mode: reading a file or standard input
// safely, and turning the number layouts of other programs (blank-separated,
// CSV) into the application's matrix text (TAB between values, CR LF rows).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_errors.h"

namespace velmora::cli {

// The largest input read, in bytes.
inline constexpr std::size_t kMaxInputBytes = std::size_t(1) << 30;

// How long opening a named pipe waits for a program that writes into it.
inline constexpr unsigned kPipeWaitSeconds = 5;

// Opens a file for reading. A named pipe waits for its writer for at most
// kPipeWaitSeconds; then the open fails with ETIMEDOUT. A path that names an
// open descriptor of this program (/dev/stdin, /dev/fd/N, /proc/self/fd/N) is
// a duplicate of that descriptor, so a pipe the shell made for process
// substitution is read from where it stands. Returns -1 with errno set on failure.
int openForReading(const std::string& name);

// Reads the whole of a file, or standard input for "-"; a regular file into
// one string of its size. Pipes, process
// substitution (/dev/fd/N) and named pipes are read like standard input.
// Refuses a folder, a device, a named pipe without a writer, a file over
// kMaxInputBytes and anything holding a NUL byte (a binary file), each with
// one line naming the reason.
std::string readInput(const std::string& name);

enum class Sep { Tab, Space, Comma, Semicolon, Auto };

// "tab", "space", "comma", "semicolon", "auto"; throws InputError for anything else.
Sep parseSep(const std::string& text);

// How an input is read: the separator, a header line to skip, a first column
// of row labels to skip, and whether a comma is the decimal mark (unset: a
// point, or with Auto what the fields show).
struct ReadOptions {
    Sep sep = Sep::Tab;
    bool header = false;
    bool rowNames = false;
    bool decimalComma = false;
    bool decimalGiven = false;
};

// The input as matrix text. A leading UTF-8 byte-order mark is skipped; one
// further inside is refused. Tab is the application's reader: the text is
// passed on as it is (a copy only where row labels or decimal commas must go),
// and `notes` gets one warning for the first value that holds an inner blank,
// a comma, a semicolon or a full-width character, or that is not a number.
// Space splits at runs of blanks and TABs; Comma and Semicolon read CSV with
// that separator (quoted fields, "" inside quotes); these map full-width ASCII
// forms and the ideographic space to ASCII and refuse ragged rows, non-numeric
// values and an input without data. `header` skips the first line, `rowNames`
// the first column; a header line whose first cell is empty, or which has one
// cell fewer than the rows, has row labels below it (said in `notes`). Auto
// picks the layout once from the first lines (TAB before semicolon before
// comma before blanks; a decimal comma where the fields show one; a first line
// of words above numbers for a header) and says what it chose in `notes`.
// `name` names the input in messages.
std::string toMatrixText(std::string_view raw, ReadOptions options, const std::string& name,
                         std::vector<std::string>& notes);
// The same for an input that is no longer needed: where the matrix text is the
// input itself (Tab without row labels or decimal commas), it is handed on
// without a copy, a leading byte-order mark or header line cut off in place.
std::string toMatrixText(std::string&& raw, ReadOptions options, const std::string& name,
                         std::vector<std::string>& notes);

// Rows and the largest number of values in a row of a matrix text, as the
// reader will count them (an upper bound is enough for sizing stores).
void matrixTextSize(std::string_view text, long long& rows, long long& cols);

}  // namespace velmora::cli
