#include "cli/command_mode.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "cli/cli_text.h"
#include "cli/headless_desk.h"
#include "commands/english_summaries.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/version.h"
#include "report/render.h"
#include "report/steps.h"
#include "files/matfile.h"

extern char** environ;

namespace velmora::cli {

namespace {

// The language of messages and of --help in this run.
Language shownLanguage = Language::Japanese;

// A message of the catalogue (or built of its pieces) in the run's language.
std::string tr(std::string_view text) { return msg::localize(text, shownLanguage); }

struct Options {
    std::string command, aFile, bFile, cFile, n, t, lang;
    std::string capacity, sep = "tab", decimal, eol, print, format = "text", out, image;
    bool header = false, rowNames = false, help = false, version = false, steps = false, strict = false,
         outGiven = false;
};

// The names a command answers to: its control name with and without the
// form, and its aliases.
std::vector<std::string> commandNames(const Entry& e) {
    std::vector<std::string> names{e.control};
    const auto dot = e.control.find('.');
    if (dot != std::string::npos) names.push_back(e.control.substr(dot + 1));
    names.insert(names.end(), e.aliases.begin(), e.aliases.end());
    return names;
}

// Edit distance with adjacent transpositions counted as one edit.
std::size_t distance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// The command by any of its names, ignoring case; an unknown name is an error
// that suggests the nearest name when one is close.
const Entry& findCommand(const Registry& registry, const std::string& name) {
    const std::string wanted = lower(name);
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        for (const auto& candidate : commandNames(e))
            if (lower(candidate) == wanted) return e;
    }
    std::string best;
    std::size_t bestDistance = 3;
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        for (const auto& candidate : commandNames(e)) {
            if (candidate.find('.') != std::string::npos) continue;
            const std::size_t d = distance(wanted, lower(candidate));
            if (d < bestDistance && d < candidate.size()) {
                bestDistance = d;
                best = candidate;
            }
        }
    }
    std::string m = fill(msg::kCliUnknownCommand, name);
    if (!best.empty()) m += fill(msg::kCliDidYouMean, best);
    throw InputError(m);
}

bool isGraphCommand(const Entry& e) {
    return e.control == "frmMain.mnuGraphA" || e.control == "frmMain.mnuGraphAB" ||
           e.control == "frmMain.mnuGraphComplex";
}

std::vector<std::string> parsePrint(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') continue;
        std::string name = text.substr(start, i - start);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        if (name == "a" || name == "b" || name == "c") name[0] = static_cast<char>(name[0] - 'a' + 'A');
        if (name != "A" && name != "B" && name != "C") throw InputError(fill(msg::kCliBadPrint, text));
        names.push_back(name);
        start = i + 1;
    }
    return names;
}

// "ROWSxCOLS" with whole numbers from 1 up to what an index can hold.
std::pair<long long, long long> parseCapacity(const std::string& text) {
    const auto x = lower(text).find('x');
    auto whole = [&](const std::string& s) -> long long {
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
            throw InputError(fill(msg::kCliBadCapacity, text));
        const long long v = std::stoll(s);
        if (v < 1 || v >= INT_MAX) throw InputError(fill(msg::kCliBadCapacity, text));
        return v;
    };
    if (x == std::string::npos) throw InputError(fill(msg::kCliBadCapacity, text));
    return {whole(text.substr(0, x)), whole(text.substr(x + 1))};
}

// Standard descriptors that were closed when the program started. Each is
// held open on /dev/null so that no file this program opens takes its number;
// reading or writing it is refused all the same.
bool closedAtStart[3] = {false, false, false};

void holdClosedStandardDescriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        closedAtStart[fd] = true;
        const int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

bool standardClosed(int fd) { return fd >= 0 && fd < 3 && closedAtStart[fd]; }

// The matrices a command reads from its texts: A, B (the homotopy reads B and
// C; exchange moves A and B as they are, and an empty B is a use of it).
struct Operands {
    bool a = false, b = false;
};

Operands operandsOf(const Entry& e) {
    static const char* const both[] = {"frmMain.cmdAXB",  "frmMain.cmdABA",     "frmMain.cmdSum",
                                       "frmMain.cmdDiff", "frmMain.cmdProduct", "frmMain.cmdHermite",
                                       "frmMain.cmdGram", "frmMain.cmdCov",     "frmMain.cmdCor",
                                       "frmMain.cmdRegLine", "frmMain.cmdCorFunc", "frmMain.mnuGraphAB",
                                       "frmMain.cmdLP",   "frmMain.cmdEigenVector"};
    if (e.control == "frmMain.cmdEnd") return {false, false};
    if (e.control == "frmC.txtT") return {false, true};
    for (const char* c : both)
        if (e.control == c) return {true, true};
    return {true, false};
}

// What a printed text holds, for the machine formats.
TextKind textKind(const Entry& e, const std::string& name) {
    if (name == "C" && e.control == "frmMain.cmdEigenVector") return TextKind::Eigenvectors;
    if (name == "C" && (e.control == "frmMain.cmdRegLine" || e.control == "frmMain.mnuGraphAB")) return TextKind::Regression;
    if (name == "B" && e.control == "frmMain.cmdFluc") return TextKind::Fluctuation;
    if (name == "C" && (e.control == "frmMain.cmdEigenValue" || e.control == "frmMain.cmdAEq")) return TextKind::Equation;
    return TextKind::Table;
}

// One run of the program: the workspace, the headless surface and the texts
// and messages the command left.
// Ctrl+C while a command runs: set by the handler, read by the desk's polls.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) { interrupted = 1; }

// From the first command to the end, Ctrl+C stops the command at its next
// progress poll instead of ending the program at once; a stopped run writes
// nothing, and writes that have begun finish. Before the first command (while
// the inputs are read) Ctrl+C ends the program as usual.
class InterruptWatch {
public:
    InterruptWatch() {
        interrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &sa, &previous_);
    }
    ~InterruptWatch() { ::sigaction(SIGINT, &previous_, nullptr); }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    struct sigaction previous_ {};
};

struct Run {
    Workspace ws;
    HeadlessDesk desk;
    std::unique_ptr<Program> program;
};

// The capacities of A, B and C (rows, columns) for one run; each store gets
// rows 0..tate and columns 0..yoko, as the memory settings make them.
struct Capacities {
    long long tate[3] = {0, 0, 0}, yoko[3] = {0, 0, 0};
    static Capacities uniform(long long tate, long long yoko) {
        return {{tate, tate, tate}, {yoko, yoko, yoko}};
    }
};

// How a run that cannot have its stores is refused.
enum class Refusal {
    Uniform,   // the size of the three stores, as named
    Capacity,  // the size given by --capacity
    ByNeed,    // the store that needs the most, named with the --capacity that would ask for it
};

// The stores A, B and C with their capacities, or an error when the machine
// has not that much memory.
void setCapacity(Workspace& ws, const Capacities& c, Refusal refusal) {
    Store* stores[3] = {&ws.MatA, &ws.MatB, &ws.MatC};
    double bytes = 0;
    int largest = 0;
    for (int i = 0; i < 3; ++i) {
        const double cells = static_cast<double>(c.tate[i] + 1) * static_cast<double>(c.yoko[i] + 1);
        bytes += cells * sizeof(double);
        if (cells > static_cast<double>(c.tate[largest] + 1) * static_cast<double>(c.yoko[largest] + 1)) largest = i;
    }
    auto refuse = [&]() -> InputError {
        const std::string size = std::to_string(c.tate[largest]) + "x" + std::to_string(c.yoko[largest]);
        switch (refusal) {
            case Refusal::Uniform: break;
            case Refusal::Capacity: return InputError(fill(msg::kCliCapacityNoRoom, size));
            case Refusal::ByNeed: {
                const char* names[] = {"A", "B", "C"};
                return InputError(fill(msg::kCliNoRoomNeeded, names[largest], size, size));
            }
        }
        return InputError(fill(msg::kCliNoRoom, size));
    };
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && bytes > static_cast<double>(pages) * static_cast<double>(pageSize)) throw refuse();
    try {
        for (int i = 0; i < 3; ++i) stores[i]->replace(c.yoko[i], c.tate[i]);
    } catch (const std::bad_alloc&) {
        throw refuse();
    } catch (const std::length_error&) {
        throw refuse();
    }
    ws.memATate = static_cast<int>(c.tate[0]);
    ws.memBTate = static_cast<int>(c.tate[1]);
    ws.memCTate = static_cast<int>(c.tate[2]);
    ws.memAYoko = static_cast<int>(c.yoko[0]);
    ws.memBYoko = static_cast<int>(c.yoko[1]);
    ws.memCYoko = static_cast<int>(c.yoko[2]);
}

// The rows of a matrix text and the most values a line can hold (its TABs
// plus one): what its reader stores.
struct TextSize {
    long long rows = 0, cols = 0;
};

// Stores sized by need: each store holds its own input, so that its reader
// neither stops nor leaves its store (A stops at rows >= tate or at yoko
// values in a line; B at rows > tate or more than yoko values), and what
// the command writes there: the identity or B beside A, copies of A in B, the
// results built in B or C. Commands that make C anew (sum, difference,
// product, power, Gram) need nothing of C beforehand.
Capacities capacitiesByNeed(const Entry& e, const TextSize& a, const TextSize& b, const TextSize& c) {
    Capacities n;
    const TextSize in[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        n.tate[i] = in[i].rows + 1;
        n.yoko[i] = std::max(in[i].cols, 1LL);
    }
    long long &aT = n.tate[0], &aY = n.yoko[0], &bT = n.tate[1], &bY = n.yoko[1], &cT = n.tate[2], &cY = n.yoko[2];
    auto atLeast = [](long long& v, long long need) { v = std::max(v, need); };
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            if (e.control == name) return true;
        return false;
    };
    // The identity to the right of A.
    if (is({"frmMain.cmdInverse", "frmMain.cmdABA"})) atLeast(aY, 2 * a.cols + 1);
    // B to the right of A.
    if (is({"frmMain.cmdAXB"})) atLeast(aY, a.cols + b.cols + 1);
    // The Vandermonde system, N + 1 columns, in A.
    if (is({"frmMain.cmdEigenValue"})) atLeast(aY, a.cols + 1);
    // The Gram matrix, columns x columns, copied into A.
    if (is({"frmMain.cmdGram"})) atLeast(aT, a.cols + 1);
    // A copy of A, or a result of A's shape, in B.
    if (is({"frmMain.cmdEigenValue", "frmMain.cmdABA", "frmMain.txtN", "frmMain.cmdOrth", "frmMain.cmdNormal"})) {
        atLeast(bT, a.rows);
        atLeast(bY, a.cols);
    }
    // One row of B per sample of A, in two columns (real, imaginary); the
    // transforms also compare A's rows with B's row capacity.
    if (is({"frmMain.cmdFluc", "frmMain.cmdFourie", "frmMain.cmdFInv", "frmMain.cmdPower"})) {
        atLeast(bT, a.rows);
        atLeast(bY, 2);
    }
    // Sequences read as two columns (real, imaginary).
    if (is({"frmMain.cmdFourie", "frmMain.cmdFInv", "frmMain.cmdPower", "frmMain.cmdCorFunc"})) atLeast(aY, 2);
    if (is({"frmMain.cmdCorFunc"})) atLeast(bY, 2);
    // A square copy of A in C; the rows of A by the columns of B in C.
    if (is({"frmMain.cmdABA", "frmMain.cmdEigenVector"})) {
        atLeast(cT, a.rows);
        atLeast(cY, a.cols);
    }
    if (is({"frmMain.cmdCov", "frmMain.cmdCor"})) {
        atLeast(cT, a.rows);
        atLeast(cY, b.cols);
    }
    return n;
}

struct Inputs {
    bool a = false, b = false, c = false;
    std::string textA, textB, textC;
};

// The input texts are handed over to the run (moved: no copy); should the
// stores be too small, they are taken back from it for the next.
std::unique_ptr<Run> runOnce(const Registry& registry, const Entry& entry, const Options& o, Inputs& in,
                             const Capacities& capacities, Refusal refusal) {
    auto run = std::make_unique<Run>();
    run->desk.watchInterrupt(&interrupted);
    run->program = std::make_unique<Program>(run->ws, run->desk, registry);
    Program& p = *run->program;
    p.start(executableFolder());
    setCapacity(run->ws, capacities, refusal);
    if (in.a) p.setTextA(std::move(in.textA));
    if (in.b) p.setTextB(std::move(in.textB));
    if (in.c) p.setTextC(std::move(in.textC));
    p.keepOriginalTexts();

    if (entry.control == "frmMain.txtN") {
        p.dispatch("frmMain.cmdN", Event::Click);
        p.setText("frmMain.txtN", o.n);
        p.dispatch(entry.control, Event::KeyDown, kEnterKey);
    } else if (entry.control == "frmC.txtT") {
        p.loadForm("frmC");
        p.dispatch("frmC.cmdHomotopy", Event::Click);
        p.setText("frmC.txtT", o.t);
        p.dispatch(entry.control, Event::KeyDown, kEnterKey);
    } else {
        p.dispatch(entry.control, entry.event);
    }
    return run;
}

// The input texts as the run began with them, handed back for another run.
void takeInputsBack(Program& p, Inputs& in) {
    if (in.a) in.textA = p.takeOriginalText("frmMain.rtxtA");
    if (in.b) in.textB = p.takeOriginalText("frmMain.rtxtB");
    if (in.c) in.textC = p.takeOriginalText("frmC.rtxtC");
}

bool capacityMessage(const std::vector<MessageRecord>& messages) {
    for (const auto& m : messages)
        if (m.text == msg::kEnlargeA || m.text == msg::kEnlargeB || m.text == msg::kEnlargeC ||
            m.text == msg::kStoreTooSmall)
            return true;
    return false;
}

bool endsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && lower(s.substr(s.size() - tail.size())) == tail;
}

// Writes all bytes to a descriptor; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A --out target that must be written through rather than replaced: a
// descriptor of this program (/dev/stdout, /dev/fd/N, /proc/self/fd/N) or an
// existing file that is not a regular file (a device, a named pipe). Returns
// the descriptor to write to (to be closed by the caller), or -1 for a target
// that the atomic save replaces. A folder is refused.
int writeThrough(const std::string& file) {
    int fd = -1;
    if (file == "/dev/stdout") fd = STDOUT_FILENO;
    else if (file == "/dev/stderr") fd = STDERR_FILENO;
    for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")})
        if (file.rfind(prefix, 0) == 0) {
            const std::string_view rest = std::string_view(file).substr(prefix.size());
            int n = -1;
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
            if (ec == std::errc() && ptr == rest.data() + rest.size() && n >= 0) fd = n;
        }
    if (fd >= 0) {
        if (standardClosed(fd)) throw InputError(fill(msg::kCliCannotWrite, file, std::strerror(EBADF)));
        const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (dup < 0) throw InputError(fill(msg::kCliCannotWrite, file, std::strerror(errno)));
        return dup;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return -1;  // a new file
    if (S_ISDIR(st.st_mode)) throw InputError(fill(msg::kCliOutFolder, file));
    if (S_ISREG(st.st_mode)) return -1;
    // A named pipe waits for its reader for a bounded time, as reading does.
    int out = -1;
    if (S_ISFIFO(st.st_mode)) {
        for (unsigned tries = 0; tries < kPipeWaitSeconds * 20 && out < 0; ++tries) {
            out = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (out < 0 && errno != ENXIO) break;
            if (out < 0) ::usleep(50000);
        }
        if (out >= 0) {
            const int flags = ::fcntl(out, F_GETFL);
            if (flags >= 0) ::fcntl(out, F_SETFL, flags & ~O_NONBLOCK);
        } else if (errno == ENXIO) {
            throw InputError(fill(msg::kCliCannotWrite, file, std::strerror(ETIMEDOUT)));
        }
    } else {
        out = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (out < 0) throw InputError(fill(msg::kCliCannotWrite, file, std::strerror(errno)));
    return out;
}

// Writes bytes through the application's atomic save; the bytes' last line
// end is the one the save adds. Throws InputError naming the reason.
void saveFile(const std::string& file, std::string_view bytes) {
    if (bytes.ends_with("\r\n")) bytes.remove_suffix(2);
    std::error_code failure;
    writeMatrixFile(file, bytes, [&](std::error_code ec) {
        if (!failure) failure = ec;
    });
    if (failure) throw InputError(fill(msg::kCliCannotWrite, file, failure.message()));
}

// The helper that draws PNG images with the desktop application's renderer:
// beside this program in a build folder, in libexec once installed; empty when
// it is not there (a build without Qt).
std::string pngRenderer() {
    for (const std::string& folder : {executableFolder(), executableFolder() + "/" VELMORA_LIBEXEC_FROM_BIN}) {
        const std::string path = folder + "/velmora-graph-png";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// Hands the pass to the PNG helper on its standard input.
void savePng(const std::string& renderer, const std::string& file, const std::vector<GraphOp>& ops) {
    const std::string json = graphOpsJson(ops);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw InputError(fill(msg::kCliPngFailed, file));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = renderer, target = file;
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    bool ok = spawned == 0;
    if (ok) {
        // A helper that stops early must not end this program with SIGPIPE.
        auto previous = std::signal(SIGPIPE, SIG_IGN);
        std::string_view rest = json;
        while (!rest.empty()) {
            const ssize_t n = ::write(fds[1], rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        std::signal(SIGPIPE, previous);
    }
    ::close(fds[1]);
    int status = 0;
    if (ok) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) throw InputError(fill(msg::kCliPngFailed, file));
}

int run(const Registry& registry, const Options& o, std::ostream& out, std::ostream& err) {
    if (o.command.empty()) throw InputError(msg::kCliNoCommand);
    const Entry& entry = findCommand(registry, o.command);

    // Options first, so that nothing is read for a command line that cannot run.
    ReadOptions reading;
    reading.sep = parseSep(o.sep);
    reading.header = o.header;
    reading.rowNames = o.rowNames;
    if (!o.decimal.empty()) {
        const std::string d = lower(o.decimal);
        if (d != "point" && d != "comma") throw InputError(fill(msg::kCliBadDecimal, o.decimal));
        reading.decimalComma = d == "comma";
        reading.decimalGiven = true;
    }
    if (reading.decimalComma && reading.sep == Sep::Comma) throw InputError(msg::kCliCommaTwice);
    if (o.outGiven && o.out.empty()) throw InputError(msg::kCliOutEmpty);
    const bool toStdout = !o.outGiven || o.out == "-";
    // A device, a named pipe or a descriptor is written through; a folder is no target.
    bool through = false;
    if (!toStdout) {
        struct stat st {};
        if (::stat(o.out.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) throw InputError(fill(msg::kCliOutFolder, o.out));
            through = !S_ISREG(st.st_mode);
        }
        through = through || o.out.rfind("/dev/fd/", 0) == 0 || o.out.rfind("/proc/self/fd/", 0) == 0 ||
                  o.out == "/dev/stdout" || o.out == "/dev/stderr";
    }
    const bool savedFile = !toStdout && !through;
    const std::string eolName = o.eol.empty() ? (savedFile ? "crlf" : "lf") : lower(o.eol);
    if (eolName != "lf" && eolName != "crlf") throw InputError(fill(msg::kCliBadEol, o.eol));
    if (savedFile && eolName == "lf") throw InputError(msg::kCliOutEol);
    const std::string eol = eolName == "lf" ? "\n" : "\r\n";
    const std::string formatName = lower(o.format);
    // fraction, latex and markdown are the report forms of the right-click menu.
    const bool reportForm = formatName == "fraction" || formatName == "latex" || formatName == "markdown";
    if (formatName != "text" && formatName != "json" && formatName != "csv" && !reportForm)
        throw InputError(fill(msg::kCliBadFormat, o.format));
    const Format format = formatName == "json" ? Format::Json : formatName == "csv" ? Format::Csv : Format::Text;
    if (o.steps && !report::stepsCommand(entry.control)) throw InputError(msg::kStepsNone);
    std::vector<std::string> print;
    if (!o.print.empty()) print = parsePrint(o.print);
    // The texts to show: those asked for, or the command's main result.
    if (o.print.empty()) {
        switch (entry.output) {
            case Output::None: break;
            case Output::A: print = {"A"}; break;
            case Output::B:
            case Output::CB: print = {"B"}; break;
            case Output::C: print = {"C"}; break;
        }
    }
    const std::string shortName = entry.aliases.empty() ? entry.control : entry.aliases.front();
    std::vector<TextKind> kinds;
    for (const auto& name : print) kinds.push_back(textKind(entry, name));
    // CSV is for tables only: a step list or a text with headings has another shape.
    if (format == Format::Csv && !reportForm &&
        (o.steps || std::any_of(kinds.begin(), kinds.end(), [](TextKind k) { return k != TextKind::Table; })))
        throw InputError(cli::fill(msg::kCliFormatNotFor, "csv", shortName));
    if (reportForm && o.steps) throw InputError(cli::fill(msg::kCliFormatNotFor, formatName, shortName));
    // Machine formats carry every bit of a number.
    if (format != Format::Text) setNumDigits(NumDigits::Shortest);
    std::pair<long long, long long> capacity{0, 0};
    if (!o.capacity.empty()) capacity = parseCapacity(o.capacity);
    std::string renderer;
    const bool png = endsWithNoCase(o.image, ".png");
    if (!o.image.empty()) {
        if (!isGraphCommand(entry)) throw InputError(msg::kCliImageNotGraph);
        if (!png && !endsWithNoCase(o.image, ".svg")) throw InputError(fill(msg::kCliImageType, o.image));
        if (png && (renderer = pngRenderer()).empty()) throw InputError(msg::kCliPngNeedsQt);
    }
    {
        std::vector<std::pair<const char*, const std::string*>> stdinUsers;
        for (auto [flag, file] : {std::pair{"-a", &o.aFile}, std::pair{"-b", &o.bFile}, std::pair{"-c", &o.cFile}})
            if (*file == "-") stdinUsers.emplace_back(flag, file);
        if (stdinUsers.size() > 1) throw InputError(fill(msg::kCliStdinTwice, stdinUsers[0].first, stdinUsers[1].first));
    }
    // A matrix the command reads and no option names comes from standard
    // input when that is a pipe or a file (the Unix filter habit); from a
    // terminal nobody would type it, so the option is missing.
    std::string aFile = o.aFile, bFile = o.bFile;
    {
        const Operands reads = operandsOf(entry);
        bool stdinFree = o.aFile != "-" && o.bFile != "-" && o.cFile != "-" && !standardClosed(STDIN_FILENO) &&
                         !::isatty(STDIN_FILENO);
        auto fromStdin = [&](std::string& file, bool read, const char* matrix, const char* flag) {
            if (!read || !file.empty()) return;
            if (stdinFree) {
                file = "-";
                stdinFree = false;
                return;
            }
            if (entry.control == "frmMain.cmdEigenVector" && matrix[0] == 'B') throw InputError(msg::kCliNeedsB);
            throw InputError(fill(msg::kCliMissingInput, matrix, flag));
        };
        fromStdin(aFile, reads.a, "A", "-a");
        fromStdin(bFile, reads.b, "B", "-b");
    }

    // Inputs, each in the application's matrix text.
    Inputs in;
    long long rows = 0, cols = 0;
    TextSize sizeA, sizeB, sizeC;
    // What the readers noticed, said once the inputs fit the stores.
    std::vector<std::string> readNotes;
    auto load = [&](const std::string& file, bool& given, std::string& text, TextSize& size) {
        if (file.empty()) return;
        std::vector<std::string> notes;
        const std::string name = file == "-" ? std::string(msg::kCliStdinName) : file;
        if (file == "-" && standardClosed(STDIN_FILENO))
            throw InputError(fill(msg::kCliCannotRead, name, std::strerror(EBADF)));
        text = toMatrixText(readInput(file), reading, name, notes);
        readNotes.insert(readNotes.end(), notes.begin(), notes.end());
        given = true;
        long long r = 0, c = 0;
        matrixTextSize(text, r, c);
        size = {r, c};
        rows = std::max(rows, r);
        cols = std::max(cols, c);
    };
    load(aFile, in.a, in.textA, sizeA);
    load(bFile, in.b, in.textB, sizeB);
    load(o.cFile, in.c, in.textC, sizeC);

    // Stores sized by what the command needs of each. Should the command
    // still ask for more room than that (a capacity message), it runs again
    // as it did with one capacity for all three stores: room for the inputs
    // and a second matrix beside the first, then, if that is still too
    // small, square stores twice the largest side.
    InterruptWatch watch;
    std::unique_ptr<Run> result;
    if (capacity.first > 0) {
        result = runOnce(registry, entry, o, in, Capacities::uniform(capacity.first, capacity.second), Refusal::Capacity);
    } else {
        const Capacities byNeed = capacitiesByNeed(entry, sizeA, sizeB, sizeC);
        result = runOnce(registry, entry, o, in, byNeed, Refusal::ByNeed);
        if (!interrupted && capacityMessage(result->desk.messages)) {
            // The reader of A asks for more memory when the rows fill the capacity.
            const long long tate = std::max(200LL, rows + 1), yoko = std::max(200LL, 2 * cols + 1);
            const long long side = std::max(200LL, 2 * std::max(rows, cols) + 1);
            auto runWith = [&](long long t, long long y, auto&& otherwise) {
                takeInputsBack(*result->program, in);
                result.reset();
                try {
                    result = runOnce(registry, entry, o, in, Capacities::uniform(t, y), Refusal::Uniform);
                } catch (const InputError&) {
                    otherwise();  // no room: the answer before stands
                    return false;
                }
                return true;
            };
            if (runWith(tate, yoko, [&] { result = runOnce(registry, entry, o, in, byNeed, Refusal::ByNeed); }) &&
                !interrupted && capacityMessage(result->desk.messages) && (side > tate || side > yoko))
                runWith(side, side, [&] {
                    result = runOnce(registry, entry, o, in, Capacities::uniform(tate, yoko), Refusal::Uniform);
                });
        }
    }
    for (const auto& note : readNotes) err << "velmora-cli: " << tr(note) << "\n";
    Program& p = *result->program;
    HeadlessDesk& desk = result->desk;

    // The texts are read where the run keeps them.
    std::vector<TextRef> held;
    for (const auto& name : print)
        held.push_back(name == "A"   ? p.textRef("frmMain.rtxtA")
                       : name == "B" ? p.textRef("frmMain.rtxtB")
                       : p.loaded("frmC") ? p.textRef("frmC.rtxtC")
                                        : TextRef());
    std::vector<NamedText> texts;
    for (std::size_t i = 0; i < print.size(); ++i) texts.emplace_back(print[i], held[i].view());
    // What the command began with, for the steps.
    const TextRef stepsA = in.a ? p.originalText("frmMain.rtxtA") : TextRef(),
                  stepsB = in.b ? p.originalText("frmMain.rtxtB") : TextRef();

    // An error means no result (exit 1); a note comes with the result (exit 0,
    // or 1 with --strict).
    std::vector<std::string> messages;
    for (const auto& m : desk.messages) messages.push_back(m.text);
    int exit = 0;
    for (const auto& m : messages)
        if (msg::kindOf(m) == msg::Kind::Error || o.strict) exit = 1;

    // Stopped by Ctrl+C: nothing is written. Once writing begins, it finishes.
    if (interrupted) {
        err << "velmora-cli: " << tr(msg::kCliInterrupted) << "\n";
        return kExitInterrupted;
    }
    if (!o.image.empty() && desk.graph.passes() > 0) {
        if (png)
            savePng(renderer, o.image, desk.graph.lastPass());
        else
            saveFile(o.image, graphSvg(desk.graph.lastPass()));
    }

    // Plain text is written as its line ends are made, from the texts where
    // the run keeps them; every other form is made whole first.
    const bool plainText = !o.steps && !reportForm && format == Format::Text;
    std::string shown;
    auto emit = [&](const std::function<bool(std::string_view)>& sink) {
        return plainText ? writeText(texts, eol, sink) : sink(shown);
    };
    if (o.steps && format == Format::Json) {
        shown = renderStepsJson(entry.control, stepsA, stepsB, messages, eol, shownLanguage);
    } else if (o.steps) {
        // The elimination's steps on the inputs, in place of its result.
        try {
            shown = withEol(report::stepsText(entry.control, stepsA, stepsB, shownLanguage), eol);
        } catch (const CommandError& e) {
            messages.push_back(e.what());
            exit = 1;
        }
    } else if (reportForm) {
        std::string rendered;
        for (const auto& [name, text] : texts) {
            if (text.empty()) continue;
            try {
                if (!rendered.empty()) rendered += "\n";
                rendered += report::renderAs(formatName, text, report::writesComplexList(entry.control, name[0]));
            } catch (const CommandError& e) {
                messages.push_back(e.what());
                exit = 1;
            }
        }
        shown = withEol(rendered, eol);
    } else switch (format) {
        case Format::Text: break;
        case Format::Csv: shown = renderCsv(texts, eol); break;
        case Format::Json:
            shown = renderJson(entry.control.substr(entry.control.find('.') + 1), texts, messages, eol, kinds,
                               shownLanguage);
            break;
    }
    if (!toStdout) {
        if (texts.empty() || std::all_of(texts.begin(), texts.end(), [](const NamedText& t) { return t.second.empty(); })) {
            err << "velmora-cli: " << tr(fill(msg::kCliNotWritten, o.out)) << "\n";
        } else if (through) {
            const int fd = writeThrough(o.out);
            const bool ok = fd >= 0 && emit([fd](std::string_view piece) { return writeAll(fd, piece); });
            const int error = errno;
            if (fd >= 0) ::close(fd);
            if (!ok) throw InputError(fill(msg::kCliCannotWrite, o.out, std::strerror(error ? error : EIO)));
        } else if (plainText && texts.size() == 1 && lineEndsAre(texts.front().second, eol)) {
            saveFile(o.out, texts.front().second);  // the text as the command left it
        } else {
            if (plainText) shown = renderText(texts, eol);
            saveFile(o.out, shown);
        }
    } else {
        // Every write is checked: a full disk, a closed descriptor or a pipe
        // whose reader left is one line and exit 2, never a silent success.
        if (standardClosed(STDOUT_FILENO)) throw InputError(fill(msg::kCliStdoutFailed, std::strerror(EBADF)));
        errno = 0;
        emit([&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            return static_cast<bool>(out);
        });
        out.flush();
        if (!out) throw InputError(fill(msg::kCliStdoutFailed, std::strerror(errno ? errno : EIO)));
    }
    for (const auto& m : messages)
        err << (msg::kindOf(m) == msg::Kind::Note ? tr(msg::kStatusValueHead) : "") << tr(m) << "\n";
    if (capacity.first > 0 && capacityMessage(desk.messages)) err << "velmora-cli: " << tr(msg::kCliCapacityHint) << "\n";
    if (isGraphCommand(entry) && o.image.empty() && texts.empty() && exit == 0) {
        err << "velmora-cli: " << tr(msg::kCliGraphHint) << "\n";
        exit = 2;
    }
    return exit;
}

std::string basename(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool japaneseLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::string_view(value).starts_with("ja");
    }
    return false;
}

namespace {

// The commands of --help: each with its aliases, and under it its summary
// when there is one.
void listCommands(std::ostream& h, const Registry& registry,
                  const std::function<std::string_view(const Entry&)>& summary) {
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        std::string names = e.control.substr(e.control.find('.') + 1);
        for (const auto& a : e.aliases) names += ", " + a;
        h << "  " << names << "\n";
        if (const std::string_view text = summary(e); !text.empty()) h << "      " << text << "\n";
    }
}

}  // namespace

std::string helpText(const Registry& registry, const std::string& program, bool englishSummaries) {
    std::ostringstream h;
    const std::string& P = program;
    h << "使い方: " << P << " コマンド [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [オプション]\n"
      << "        " << P << " session [FILE]\n"
      << "        " << P << " --help | --version\n\n"
      << "Velmora の行列計算をウィンドウなしで実行します。行列 A, B, C をファイルか標準入力から読み、\n"
      << "コマンドを一つ実行して、その結果を標準出力に書きます。メッセージは標準エラー出力に書きます。\n"
      << "session は JSON のイベント列を実行し、プログラムの状態を JSON で書きます。\n\n"
      << "入力:\n"
      << "  -a FILE               行列 A のファイル (- は標準入力。- は一つの入力にだけ使えます。\n"
      << "                        省略すると、標準入力がパイプかファイルならそこから読みます)\n"
      << "  -b FILE               行列 B のファイル\n"
      << "  -c FILE               行列 C のファイル\n"
      << "  -n N                  N 乗の N\n"
      << "  -t T                  ホモトピー A=tB+(1-t)C の t\n"
      << "  --sep tab|space|comma|semicolon|auto\n"
      << "                        値の区切り (既定: tab)\n"
      << "  --decimal point|comma 小数点 (既定: point。comma は 1,5 を 1.5 と読む)\n"
      << "  --header              最初の行を見出しとして読み飛ばす\n"
      << "  --row-names           1 列目を行の名前として読み飛ばす\n"
      << "  --capacity ROWSxCOLS  A, B, C のメモリの行数と列数 (既定: 入力とコマンドに合わせて)\n\n"
      << "出力:\n"
      << "  --print A,B,C         書き出すテキストとその順 (既定: コマンドの主な結果。eig は固有値の一覧)\n"
      << "  --format text|json|csv|fraction|latex|markdown\n"
      << "                        出力の形式 (既定: text)。json は {\"command\", \"texts\", \"matrix\", \"result\",\n"
      << "                        \"messages\"} で、result に結果を構造で書きます。csv は表の結果だけ。json と csv の\n"
      << "                        数は同じ倍精度に読み戻せる最短の形 (0.5 のように 0 を付けて) で書きます。\n"
      << "                        fraction は分数で列をそろえた表、latex は bmatrix、markdown は表\n"
      << "  --steps               gauss, inv, axb の消去の手順 (行の基本変形の一覧) を結果の代わりに書きます\n"
      << "  --strict              注意のメッセージでも終了コードを 1 にします\n"
      << "  --eol lf|crlf         行末 (既定: lf。最後の行にも付けます)\n"
      << "  --out FILE            結果を標準出力ではなく FILE に保存します。アプリケーションの保存と同じく、\n"
      << "                        書き終えてから置き換えます (行末は CR LF)。- は標準出力。/dev/stdout、\n"
      << "                        /dev/fd/N、/dev/null などのデバイスや名前付きパイプには、そのまま書きます\n"
      << "  --image FILE.svg|FILE.png\n"
      << "                        graph, graphab, graphc のグラフを画像に書きます。PNG はアプリケーションの\n"
      << "                        描画 (velmora-graph-png。Qt つきで作ったときだけあります) で書きます\n"
      << "  --lang ja|en          メッセージと --help の言語 (既定: ja。なければ環境変数 VELMORA_LANG)\n"
      << "  --version             版を表示します\n"
      << "  -h, --help            この説明を表示します\n\n"
      << "入力の形式:\n"
      << "  tab (既定) はアプリケーションと同じ読み方です。値は TAB で区切り、1 行が行列の 1 行です。\n"
      << "  値の中の空白は読み飛ばされるため「1 2 3」は 123 と読まれます。空白、コンマ、全角文字を\n"
      << "  含む値があると、最初の場所と読めるはずの --sep を標準エラー出力に警告します。space は空白と\n"
      << "  TAB の並びを一つの区切りとし、comma は CSV (引用符で囲んだ値も可) を読みます。space と comma\n"
      << "  は全角の数字と空白も読み、列数がそろわない行や数値でない値は誤りとします。semicolon は\n"
      << "  ; で区切った CSV (R の write.csv2、表計算ソフトの ; の書き出し) です。auto はファイル\n"
      << "  ごとに最初の行から形式 (TAB、;、コンマ、空白の順)、小数点、見出しの有無を一度だけ決め、\n"
      << "  決めた形式を標準エラー出力に書きます。見出しの最初のセルが空の (pandas の to_csv、R の\n"
      << "  write.csv) ときは、1 列目を行の名前として読み飛ばします。先頭の BOM は読み飛ばします。\n\n"
      << "コマンド (コントロール名か別名。大文字と小文字は区別しません):\n";
    listCommands(h, registry, [&](const Entry& e) {
        const std::string_view english = englishSummaries ? englishSummary(e.control) : std::string_view{};
        return english.empty() ? std::string_view(e.summary) : english;
    });
    h << "\n例:\n"
      << "  " << P << " inv -a a.mat\n"
      << "  " << P << " eig -a a.mat | " << P << " eigvec -a a.mat -b -\n"
      << "  " << P << " mean --sep comma --header -a data.csv --format json\n"
      << "  " << P << " mean --sep auto -a pandas.csv          (to_csv の index の列は読み飛ばす)\n"
      << "  " << P << " mean --sep semicolon --decimal comma --header --row-names -a r.csv   (R の write.csv2)\n"
      << "  python3 gen.py | " << P << " det\n"
      << "  " << P << " graphab -a x.txt -b y.txt --image graph.svg\n\n"
      << "終了コード:\n"
      << "  0  完了 (結果を置き換えたり補ったりする注意は「注意: 」を付けて標準エラー出力)\n"
      << "  1  コマンドが結果を出せなかった (エラーのメッセージは標準エラー出力)。--strict では注意のときも 1\n"
      << "  2  使い方の誤り、またはファイルの誤り (理由を標準エラー出力に 1 行)\n"
      << "  130  Ctrl+C でコマンドを中断した (結果は書かない)\n";
    return h.str();
}

std::string englishHelpText(const Registry& registry, const std::string& program) {
    std::ostringstream h;
    const std::string& P = program;
    h << "Usage: " << P << " COMMAND [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [OPTIONS]\n"
      << "       " << P << " session [FILE]\n"
      << "       " << P << " --help | --version\n\n"
      << "Runs Velmora's matrix computations without a window. Reads the matrices A, B and C from files or\n"
      << "standard input, runs one command and writes its result to standard output. Messages go to\n"
      << "standard error.\n"
      << "session runs a JSON list of events and writes the program's state as JSON (always in Japanese).\n\n"
      << "Input:\n"
      << "  -a FILE               the file of matrix A (- is standard input, for one input only;\n"
      << "                        without -a, A is read from standard input when that is a pipe or a file)\n"
      << "  -b FILE               the file of matrix B\n"
      << "  -c FILE               the file of matrix C\n"
      << "  -n N                  the N of the N-th power\n"
      << "  -t T                  the t of the homotopy A=tB+(1-t)C\n"
      << "  --sep tab|space|comma|semicolon|auto\n"
      << "                        how values are separated (default: tab)\n"
      << "  --decimal point|comma the decimal mark (default: point; comma reads 1,5 as 1.5)\n"
      << "  --header              skip the first line as a header\n"
      << "  --row-names           skip the first column as row names\n"
      << "  --capacity ROWSxCOLS  rows and columns of the memory of A, B and C (default: fitted to the\n"
      << "                        input, at least 200x200)\n\n"
      << "Output:\n"
      << "  --print A,B,C         the texts to write, in this order (default: the command's main result;\n"
      << "                        for eig the list of eigenvalues)\n"
      << "  --format text|json|csv|fraction|latex|markdown\n"
      << "                        the output format (default: text). json is {\"command\", \"texts\", \"matrix\",\n"
      << "                        \"result\", \"messages\"} with the result in structure in \"result\"; csv is for\n"
      << "                        tables only. json and csv write each number in the shortest form that reads\n"
      << "                        back as the same double (with a 0 before the point, as in 0.5). fraction is\n"
      << "                        a table of fractions in aligned columns, latex a bmatrix, markdown a table\n"
      << "  --steps               for gauss, inv and axb: write the steps of the elimination (the elementary\n"
      << "                        row operations) instead of the result\n"
      << "  --strict              exit with 1 for a note as well\n"
      << "  --eol lf|crlf         line ends (default: lf, after the last line too)\n"
      << "  --out FILE            save the result to FILE instead of standard output. As the application\n"
      << "                        saves, the file is replaced once it is complete (line ends CR LF). - is\n"
      << "                        standard output. Devices such as /dev/stdout, /dev/fd/N and /dev/null, and\n"
      << "                        named pipes, are written to directly\n"
      << "  --image FILE.svg|FILE.png\n"
      << "                        draw the graph of graph, graphab or graphc into an image. PNG is drawn by the\n"
      << "                        application's renderer (velmora-graph-png, present in builds with Qt)\n"
      << "  --lang ja|en          the language of messages and of --help (default: ja; without --lang, the\n"
      << "                        environment variable VELMORA_LANG)\n"
      << "  --version             print the version\n"
      << "  -h, --help            print this help\n\n"
      << "Input format:\n"
      << "  tab (the default) reads as the application does: values separated by TAB, one line per matrix\n"
      << "  row. Blanks inside a value are skipped, so \"1 2 3\" is read as 123. When a value holds blanks,\n"
      << "  commas or full-width characters, a warning on standard error names the first place and the --sep\n"
      << "  that would read it. space takes any run of blanks and TABs as one separator, and comma reads CSV\n"
      << "  (quoted values allowed). space and comma also read full-width digits and blanks, and refuse rows\n"
      << "  with another number of values and values that are not numbers. semicolon is CSV with ; between\n"
      << "  values (R's write.csv2, spreadsheets saving with ;). auto decides once for each file, from its\n"
      << "  first lines, the layout (TAB, ;, comma, blanks, in this order), the decimal mark and whether\n"
      << "  there is a header, and says on standard error what it decided. When the first cell of the header\n"
      << "  is empty (pandas' to_csv, R's write.csv), the first column is skipped as row names. A byte order\n"
      << "  mark at the start is skipped.\n\n"
      << "Commands (control name or alias; case does not matter):\n";
    listCommands(h, registry, [](const Entry& e) { return englishSummary(e.control); });
    h << "\nExamples:\n"
      << "  " << P << " inv -a a.mat\n"
      << "  " << P << " eig -a a.mat | " << P << " eigvec -a a.mat -b -\n"
      << "  " << P << " mean --sep comma --header -a data.csv --format json\n"
      << "  " << P << " mean --sep auto -a pandas.csv          (skips the index column of to_csv)\n"
      << "  " << P << " mean --sep semicolon --decimal comma --header --row-names -a r.csv   (R's write.csv2)\n"
      << "  python3 gen.py | " << P << " det\n"
      << "  " << P << " graphab -a x.txt -b y.txt --image graph.svg\n"
      << "  " << P << " --lang en inv -a a.mat\n\n"
      << "Exit status:\n"
      << "  0  done (notes that replace or qualify the result go to standard error after \"Note: \")\n"
      << "  1  the command produced no result (the error message goes to standard error); with --strict\n"
      << "     also for a note\n"
      << "  2  usage error or file error (the reason in one line on standard error)\n"
      << "  130  the command was interrupted by Ctrl+C (nothing is written)\n";
    return h.str();
}

Language messageLanguage() { return shownLanguage; }

int runCommandMode(const Registry& registry, int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string program = argc > 0 ? basename(argv[0]) : std::string("velmora-cli");
    holdClosedStandardDescriptors();
    // The language: --lang, else VELMORA_LANG, else Japanese; the locale has
    // no say. It is known before the command line is parsed, so that every
    // message of the run, a usage error included, is in it.
    shownLanguage = Language::Japanese;
    std::string badVariable;
    if (const char* v = std::getenv(kLanguageVariable); v && *v) {
        if (const auto l = parseLanguage(v)) shownLanguage = *l;
        else badVariable = v;
    }
    std::optional<std::string> langOption;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--lang" && i + 1 < argc) langOption = argv[++i];
        else if (a.starts_with("--lang=")) langOption = std::string(a.substr(7));
    }
    if (langOption) {
        badVariable.clear();
        const auto l = parseLanguage(*langOption);
        if (!l) {
            err << program << ": " << tr(fill(msg::kCliBadLang, *langOption)) << "\n";
            return 2;
        }
        shownLanguage = *l;
    }
    if (!badVariable.empty()) err << program << ": " << tr(fill(msg::kCliBadLangVariable, badVariable)) << "\n";
    Options o;
    CLI::App app{"velmora-cli", program};
    app.set_help_flag();
    app.add_flag("-h,--help", o.help);
    app.add_flag("--version", o.version);
    app.add_option("command", o.command);
    app.add_option("-a", o.aFile);
    app.add_option("-b", o.bFile);
    app.add_option("-c", o.cFile);
    app.add_option("-n", o.n);
    app.add_option("-t", o.t);
    app.add_option("--capacity", o.capacity);
    app.add_option("--sep", o.sep);
    app.add_flag("--header", o.header);
    app.add_flag("--row-names", o.rowNames);
    app.add_option("--decimal", o.decimal);
    app.add_option("--eol", o.eol);
    app.add_option("--print", o.print);
    app.add_option("--format", o.format);
    app.add_flag("--steps", o.steps);
    app.add_flag("--strict", o.strict);
    auto* outOption = app.add_option("--out", o.out);
    app.add_option("--image", o.image);
    app.add_option("--lang", o.lang);
    try {
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            std::string what = e.what();
            std::replace(what.begin(), what.end(), '\n', ' ');
            throw InputError(fill(msg::kCliBadCommandLine, what) + msg::kCliUsageHint);
        }
        o.outGiven = outOption->count() > 0;
        if (o.help) {
            out << (shownLanguage == Language::English ? englishHelpText(registry, program)
                                                       : helpText(registry, program, !japaneseLocale()));
            return 0;
        }
        if (o.version) {
            out << "velmora-cli " << kVersion << "\n";
            return 0;
        }
        return run(registry, o, out, err);
    } catch (const InputError& e) {
        out.flush();
        err << program << ": " << tr(e.what()) << "\n";
        return 2;
    }
}

}  // namespace velmora::cli
