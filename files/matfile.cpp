#include "files/matfile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "files/safe_write.h"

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

void writeMatrixFile(const std::string& fileName, std::string_view text, const SaveErrorSink& fileError) {
    SafeWriter out;
    if (const auto ec = out.open(fileName)) {
        fileError(ec);  // the opening
        fileError(ec);  // and so the writing
        return;
    }
    // The text and its line end go out as they are: no copy of a large text.
    if (const auto ec = out.write(text, "\r\n")) {
        fileError(ec);
        out.discard();
        return;
    }
    if (const auto ec = out.commit()) fileError(ec);
}

void writeMatrixFile(const std::string& fileName, std::string_view text, const FileErrorSink& fileError) {
    writeMatrixFile(fileName, text, [&fileError](std::error_code) { fileError(); });
}

}  // namespace velmora
