// The text path of velmora-cli: an input read whole from a file or a pipe,
// the TAB text handed on without a copy, the desk's texts read where they
// are and line ends made while writing. Each is held against the way it was
// done before (kept below as the reference), byte for byte.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "tests/cli_support.h"
#include "tests/fixture.h"

using namespace velmora;
using namespace velmora::cli;
using namespace velmora::testing;

namespace {

// ---- The earlier ways -------------------------------------------------------

// Reading: 64 KB at a time appended to a growing string.
std::string referenceRead(int fd) {
    std::string data;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

// Sizing: one character at a time.
void referenceSize(std::string_view text, long long& rows, long long& cols) {
    rows = 0;
    cols = 0;
    long long n = 1;
    bool any = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\t') {
            ++n;
        } else if (c == '\n' || c == '\r') {
            if (any) {
                ++rows;
                if (n > cols) cols = n;
            }
            n = 1;
            any = false;
        } else if (c != ' ') {
            any = true;
        }
    }
}

// Writing: each text converted whole, then joined.
std::string referenceText(const std::vector<NamedText>& texts, std::string_view eol) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out.append(eol);
        out += withEol(texts[i].second, eol);
    }
    return out;
}

// ---- Inputs -----------------------------------------------------------------

// A text of values, TABs, blanks and every kind of line end, now and then a
// byte-order mark, a word, a full-width digit or a value with a blank, comma
// or semicolon inside.
std::string randomText(std::mt19937& rng, int maxRows = 8) {
    static const char* const plain[] = {"1", "-2.5", "3E+02", " .5", "1.25E-07", "+7", "0"};
    static const char* const odd[] = {"1 2", "1,5", "x", "abc", "\xEF\xBC\x91\xEF\xBC\x92", "1;2", " 4 ", "",
                                      "&H1F", "1.5D3", "1e", "\xE2\x88\x92" "3", "\xE3\x80\x80" "5"};
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    auto pick = [&](int n) { return static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    std::string out;
    if (pick(10) == 0) out += "\xEF\xBB\xBF";
    if (pick(5) == 0) out += std::string("a\tb\t") + (pick(2) ? "\xE5\x90\x8D" : "c") + ends[pick(3)];
    const std::size_t rows = pick(maxRows + 1);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t cols = 1 + pick(5);
        for (std::size_t c = 0; c < cols; ++c) {
            if (c > 0) out += '\t';
            out += pick(8) ? plain[pick(7)] : odd[pick(13)];
        }
        if (pick(10) == 0) out += '\t';
        out += ends[pick(3)];
        if (pick(10) == 0) out += std::string(pick(2) ? "  " : "\t") + ends[pick(3)];
    }
    if (pick(3) == 0)
        while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
    return out;
}

// ---- Writing ----------------------------------------------------------------

TEST(TextPath, TextIsWrittenAsConvertingItWholeWould) {
    std::mt19937 rng(11);
    std::string longRun(std::size_t(3) << 19, '7');  // 1.5 MB without a line end
    std::string manyLines;
    for (int i = 0; i < 150000; ++i) manyLines += "1.5\t-2\t" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> owned;
        const int count = 1 + round % 3;
        for (int t = 0; t < count; ++t) owned.push_back(randomText(rng));
        if (round == 10) owned = {manyLines};
        if (round == 11) owned = {longRun, "1\r\n2", longRun + "\r\n" + manyLines};
        if (round == 12) owned = {"", "\r\n", ""};
        std::vector<NamedText> texts;
        for (std::size_t t = 0; t < owned.size(); ++t) texts.emplace_back(std::string(1, char('A' + t)), owned[t]);
        for (std::string_view eol : {std::string_view("\n"), std::string_view("\r\n")}) {
            std::string written;
            std::size_t pieces = 0, largest = 0;
            ASSERT_TRUE(writeText(texts, eol, [&](std::string_view piece) {
                written.append(piece);
                ++pieces;
                largest = std::max(largest, piece.size());
                return true;
            }));
            ASSERT_EQ(written, referenceText(texts, eol)) << "round " << round;
            EXPECT_EQ(renderText(texts, eol), written);
            if (round == 10) {
                EXPECT_GT(pieces, 1u);  // never the whole at once
                EXPECT_LE(largest, std::size_t(1) << 20);
            }
        }
    }
}

TEST(TextPath, WritingStopsAtTheFirstRefusedPiece) {
    std::string big;
    for (int i = 0; i < 200000; ++i) big += "12345678\r\n";
    const std::vector<NamedText> texts{{"B", big}};
    int calls = 0;
    EXPECT_FALSE(writeText(texts, "\n", [&](std::string_view) { return ++calls > 1 ? true : false; }));
    EXPECT_EQ(calls, 1);
}

TEST(TextPath, LineEndsAreWhatWithEolLeavesAlone) {
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        const std::string t = randomText(rng, 4);
        for (std::string_view eol : {std::string_view("\n"), std::string_view("\r\n")}) {
            const std::string converted = withEol(t, eol);
            const bool unchanged = converted == t || converted == t + std::string(eol);
            EXPECT_EQ(lineEndsAre(t, eol), unchanged) << "round " << round;
        }
    }
}

// ---- Reading ----------------------------------------------------------------

TEST(TextPath, MatrixTextSizeCountsAsBefore) {
    std::mt19937 rng(3);
    for (int round = 0; round < 3000; ++round) {
        const std::string t = randomText(rng);
        long long rows = -1, cols = -1, rowsBefore = -1, colsBefore = -1;
        matrixTextSize(t, rows, cols);
        referenceSize(t, rowsBefore, colsBefore);
        ASSERT_EQ(rows, rowsBefore) << "round " << round;
        ASSERT_EQ(cols, colsBefore) << "round " << round;
    }
}

// What a reading gives: the text, the notes, or the refusal.
struct Reading {
    std::string text, failure;
    std::vector<std::string> notes;
    bool operator==(const Reading&) const = default;
};

template <class Raw>
Reading readAs(Raw&& raw, ReadOptions o) {
    Reading r;
    try {
        r.text = toMatrixText(std::forward<Raw>(raw), o, "in.txt", r.notes);
    } catch (const InputError& e) {
        r.failure = e.what();
    }
    return r;
}

TEST(TextPath, AnInputHandedOnGivesWhatItsCopyGives) {
    std::vector<ReadOptions> options;
    for (Sep sep : {Sep::Tab, Sep::Auto, Sep::Space, Sep::Comma, Sep::Semicolon})
        for (int flags = 0; flags < 8; ++flags) {
            ReadOptions o;
            o.sep = sep;
            o.header = flags & 1;
            o.rowNames = flags & 2;
            o.decimalComma = (flags & 4) && sep != Sep::Comma;
            o.decimalGiven = flags & 4;
            options.push_back(o);
        }
    std::mt19937 rng(17);
    std::vector<std::string> inputs{"", "\xEF\xBB\xBF", "\xEF\xBB\xBF" "1\t2\r\n3\t4\r\n", "x\ty\n1\t2\n",
                                    "\tx\ty\n r\t1\t2\n", "1,5\t2\n", "1\t\xEF\xBB\xBF" "2\n", "\r\n\r\n1\t2"};
    for (int i = 0; i < 150; ++i) inputs.push_back(randomText(rng));
    int handedOn = 0;
    for (const std::string& raw : inputs)
        for (const ReadOptions& o : options) {
            const Reading copied = readAs(std::string_view(raw), o);
            std::string moved = raw;
            const Reading handed = readAs(std::move(moved), o);
            ASSERT_EQ(handed, copied) << "input '" << raw << "', sep " << static_cast<int>(o.sep);
            // A plain TAB text (beyond the short-string size) keeps its bytes where they were.
            if (o.sep == Sep::Tab && !o.header && !o.rowNames && !o.decimalComma && raw.size() > 40 &&
                raw.compare(0, 3, "\xEF\xBB\xBF") != 0 && copied.failure.empty()) {
                std::string again = raw;
                const char* const at = again.data();
                std::vector<std::string> notes;
                EXPECT_EQ(toMatrixText(std::move(again), o, "in.txt", notes).data(), at);
                ++handedOn;
            }
        }
    EXPECT_GT(handedOn, 20);
}

// A file of `size` bytes of matrix text.
std::string bytesOfSize(std::size_t size) {
    std::string s;
    s.reserve(size);
    for (std::size_t i = 0; s.size() < size; ++i) s += (i % 7 == 6 ? "\r\n" : std::to_string(i % 1000) + "\t");
    s.resize(size);
    return s;
}

class TextPathFiles : public CliScratch {};

TEST_F(TextPathFiles, FilesAndPipesAreReadWhole) {
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65535), std::size_t(65536),
                             std::size_t(65537), std::size_t(3 << 20) + 5, std::size_t(9 << 20) + 3}) {
        const std::string bytes = bytesOfSize(size);
        const fs::path file = writeFile("in.txt", bytes);
        EXPECT_EQ(readInput(file.string()), bytes) << size;
        const int fd = ::open(file.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(referenceRead(fd), bytes);
        ::close(fd);
        // The same bytes through a pipe, written in uneven pieces.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::thread writer([&] {
            std::size_t at = 0, piece = 1;
            while (at < bytes.size()) {
                const std::size_t n = std::min(piece, bytes.size() - at);
                const ssize_t w = ::write(fds[1], bytes.data() + at, n);
                if (w <= 0) break;
                at += static_cast<std::size_t>(w);
                piece = piece * 3 + 7;
            }
            ::close(fds[1]);
        });
        EXPECT_EQ(readInput("/dev/fd/" + std::to_string(fds[0])), bytes) << size;
        writer.join();
        ::close(fds[0]);
    }
}

TEST_F(TextPathFiles, ABinaryOrTooLargeInputIsRefused) {
    std::string bytes = bytesOfSize(200000);
    bytes[150000] = '\0';
    const fs::path binary = writeFile("bin.txt", bytes);
    EXPECT_THROW(readInput(binary.string()), InputError);
    // A sparse file one byte over the limit is refused before it is read.
    const fs::path large = writeFile("large.txt", "");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(kMaxInputBytes) + 1), 0);
    try {
        readInput(large.string());
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("1 GB"), std::string::npos) << e.what();
    }
}

// ---- The desk's texts -------------------------------------------------------

TEST(TextPath, TextsAreReadWhereTheDeskKeepsThem) {
    Desktop d;
    d.setA("2\t1\r\n1\t1\r\n");
    const TextRef a = d.p.textRef("frmMain.rtxtA");
    EXPECT_EQ(a.view(), d.A());
    EXPECT_EQ(a.view().data(), d.desk.heldText("frmMain.rtxtA")->data());  // no copy
    EXPECT_EQ(d.p.textRef("frmC.rtxtC").view(), "");                        // not loaded: empty

    // Without keepOriginalTexts a replaced text is not kept.
    d.click("frmMain.cmdInverse");
    const std::string inverse = d.B();
    ASSERT_FALSE(inverse.empty());
    EXPECT_EQ(d.p.originalText("frmMain.rtxtB").view(), inverse);

    // With it, the text before the first command that replaced it.
    d.p.keepOriginalTexts();
    d.setA("4\t0\r\n0\t4\r\n");
    d.click("frmMain.cmdInverse");
    d.click("frmMain.cmdInverse");
    EXPECT_NE(d.B(), inverse);
    EXPECT_EQ(d.p.originalText("frmMain.rtxtB").view(), inverse);
    EXPECT_EQ(d.p.originalText("frmMain.rtxtA").view(), "4\t0\r\n0\t4\r\n");  // never replaced
    EXPECT_EQ(d.p.takeOriginalText("frmMain.rtxtB"), inverse);
    EXPECT_EQ(d.p.originalText("frmMain.rtxtB").view(), "");

    // A command that ends with a message after clearing a text: the text as it was is kept.
    Desktop e;
    e.p.keepOriginalTexts();
    e.setA("1\t2\r\n2\t4\r\n");
    e.setB("kept");
    e.click("frmMain.cmdInverse");
    ASSERT_FALSE(e.messages().empty());
    EXPECT_NE(e.B(), "kept");
    EXPECT_EQ(e.p.originalText("frmMain.rtxtB").view(), "kept");
}

// ---- Through the binary -----------------------------------------------------

std::string exe() { return "'" + std::string(VELMORA_CLI) + "'"; }

std::string lf(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

TEST_F(TextPathFiles, FileStandardInputAndEveryTargetGiveTheSameBytes) {
    // 40 x 30 values, CR LF and LF versions of one text.
    std::string crlf;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 30; ++j) crlf += (j ? "\t" : "") + std::to_string((i * 31 + j * 17) % 97 - 40) + ".25";
        crlf += "\r\n";
    }
    const fs::path in = writeFile("a.txt", crlf), inLf = writeFile("alf.txt", lf(crlf));
    const std::string out = (scratch() / "out.txt").string();
    const CliRun file = runShell(exe() + " trans -a " + quoted(in));
    ASSERT_EQ(file.exit, 0) << file.err;
    ASSERT_EQ(std::count(file.out.begin(), file.out.end(), '\n'), 30);
    EXPECT_EQ(file.out.find('\r'), std::string::npos);
    for (const std::string& line : {exe() + " trans -a " + quoted(inLf), exe() + " trans -a - ",
                                    exe() + " trans", "cat " + quoted(in) + " | " + exe() + " trans",
                                    exe() + " trans -a /dev/stdin"})
        EXPECT_EQ(runShell(line, in.string()).out, file.out) << line;
    const CliRun crlfOut = runShell(exe() + " trans -a " + quoted(in) + " --eol crlf");
    EXPECT_EQ(lf(crlfOut.out), file.out);
    EXPECT_EQ(std::count(crlfOut.out.begin(), crlfOut.out.end(), '\r'), 30);
    ASSERT_EQ(runShell(exe() + " trans -a " + quoted(in) + " --out " + out).exit, 0);
    EXPECT_EQ(slurp(out), crlfOut.out);
    ASSERT_EQ(runShell(exe() + " trans -a " + quoted(inLf) + " --out /dev/stdout --eol crlf").out, crlfOut.out);
    // Two texts: joined by an empty line, to a file as to standard output.
    const CliRun two = runShell(exe() + " trans -a " + quoted(in) + " -b " + quoted(inLf) + " --print A,B --eol crlf");
    ASSERT_EQ(two.exit, 0) << two.err;
    EXPECT_EQ(two.out, crlfOut.out + "\r\n" + crlf);
    ASSERT_EQ(runShell(exe() + " trans -a " + quoted(in) + " -b " + quoted(inLf) + " --print A,B --out " + out).exit, 0);
    EXPECT_EQ(slurp(out), two.out);
}

TEST_F(TextPathFiles, ARunThatNeedsLargerStoresStartsAgainFromTheSameInputs) {
    // A wide matrix: its transpose needs more rows than the first stores have,
    // so the command runs a second time on the inputs the first one was given.
    std::string wide;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 450; ++j) wide += (j ? "\t" : "") + std::to_string(i * 1000 + j);
        wide += "\r\n";
    }
    const fs::path in = writeFile("wide.txt", wide);
    const CliRun r = runShell(exe() + " trans -a -", in.string());
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 450);
    EXPECT_EQ(r.out.substr(0, 10), " 0\t 1000\n ");
    EXPECT_NE(r.out.find("\n 449\t 1449\n"), std::string::npos);
    // The steps of an elimination are those of the input as given.
    const fs::path sq = writeFile("sq.txt", "2\t1\r\n1\t3\r\n");
    const CliRun steps = runShell(exe() + " gauss -a " + quoted(sq) + " --steps");
    ASSERT_EQ(steps.exit, 0) << steps.err;
    EXPECT_FALSE(steps.out.empty());
    EXPECT_EQ(runShell(exe() + " gauss --steps -a -", sq.string()).out, steps.out);
}

}  // namespace
