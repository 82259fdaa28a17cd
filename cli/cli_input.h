#pragma once
// Input of velmora-cli's command mode: reading a file or standard input
// safely, and turning the number layouts of other programs (blank-separated,
// CSV) into the application's matrix text (TAB between values, CR LF rows).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// A file or input that cannot be used; what() is one Japanese line without
// the program name. The caller exits with 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest input read, in bytes.
inline constexpr std::size_t kMaxInputBytes = std::size_t(1) << 30;

// Reads the whole of a file, or standard input for "-". Refuses a folder, a
// device, a named pipe (an already open descriptor such as /dev/fd/N is read),
// a file over kMaxInputBytes and anything holding a NUL byte (a binary file),
// each with one line naming the reason. Never blocks on opening.
std::string readInput(const std::string& name);

enum class Sep { Tab, Space, Comma, Auto };

// "tab", "space", "comma", "auto"; throws InputError for anything else.
Sep parseSep(const std::string& text);

// The input as matrix text. Tab is the application's reader unchanged: the
// text is passed on as it is, and `notes` gets one warning when a value holds
// an inner blank, a comma or a full-width character. Space splits at runs of
// blanks and TABs; Comma reads CSV (quoted fields, "" inside quotes); both map
// full-width ASCII forms and the ideographic space to ASCII, skip the first
// line with `header`, and refuse ragged rows, non-numeric values and an input
// without data. Tab with `header` starts reading after the first line. Auto
// picks one of the three from the first lines (and takes a first line of
// words above lines of numbers for a header) and says which in `notes`.
// `name` names the input in messages.
std::string toMatrixText(std::string_view raw, Sep sep, bool header, const std::string& name,
                         std::vector<std::string>& notes);

// Rows and the largest number of values in a row of a matrix text, as the
// reader will count them (an upper bound is enough for sizing stores).
void matrixTextSize(std::string_view text, long long& rows, long long& cols);

}  // namespace velmora::cli
