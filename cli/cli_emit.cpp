#include "cli/cli_emit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string_view>

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/descriptors.h"
#include "cli/png_helper.h"
#include "core/messages.h"
#include "files/matfile.h"
#include "report/render.h"
#include "report/steps.h"

namespace velmora::cli {

namespace {

// A --out target that must be written through rather than replaced: a
// descriptor of this program (/dev/stdout, /dev/fd/N, /proc/self/fd/N) or an
// existing file that is not a regular file (a device, a named pipe). Returns
// the descriptor to write to (to be closed by the caller), or -1 for a target
// that the atomic save replaces. A folder is refused.
int writeThrough(const std::string& file) {
    const int fd = file == "/dev/stdout"   ? STDOUT_FILENO
                   : file == "/dev/stderr" ? STDERR_FILENO
                                           : numberedDescriptor(file);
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

// A message of the catalogue (or built of its pieces) in the plan's language.
std::string tr(const Plan& plan, std::string_view text) { return msg::localize(text, plan.language); }

// Every form but plain text, made whole: the steps, a report form, CSV or
// JSON. A text the form cannot show adds its message and makes the exit 1.
std::string render(const Plan& plan, Program& p, const Inputs& in, const std::vector<NamedText>& texts,
                   std::vector<std::string>& messages, int& exit) {
    const Entry& entry = *plan.entry;
    const std::string& eol = plan.eol;
    // What the command began with, for the steps.
    const TextRef stepsA = in.a ? p.originalText("frmMain.rtxtA") : TextRef(),
                  stepsB = in.b ? p.originalText("frmMain.rtxtB") : TextRef();
    std::string shown;
    if (plan.steps && plan.format == Format::Json) {
        shown = renderStepsJson(entry.control, stepsA, stepsB, messages, eol, plan.language);
    } else if (plan.steps) {
        // The elimination's steps on the inputs, in place of its result.
        try {
            shown = withEol(report::stepsText(entry.control, stepsA, stepsB, plan.language), eol);
        } catch (const CommandError& e) {
            messages.push_back(e.what());
            exit = 1;
        }
    } else if (plan.reportForm) {
        std::string rendered;
        for (const auto& [name, text] : texts) {
            if (text.empty()) continue;
            try {
                if (!rendered.empty()) rendered += "\n";
                rendered += report::renderAs(plan.formatName, text, report::writesComplexList(entry.control, name[0]));
            } catch (const CommandError& e) {
                messages.push_back(e.what());
                exit = 1;
            }
        }
        shown = withEol(rendered, eol);
    } else if (plan.format == Format::Csv) {
        shown = renderCsv(texts, eol);
    } else if (plan.format == Format::Json) {
        shown = renderJson(entry.control.substr(entry.control.find('.') + 1), texts, messages, eol, plan.kinds,
                           plan.language);
    }
    return shown;
}

// Writes the result to the --out target or standard output: plain text as its
// line ends are made, from the texts where the run keeps them; every other
// form as `shown`. Throws InputError when a write fails.
void write(const Plan& plan, const std::vector<NamedText>& texts, std::string& shown, std::ostream& out,
           std::ostream& err) {
    const bool plainText = plan.plainText();
    auto pieces = [&](const std::function<bool(std::string_view)>& sink) {
        return plainText ? writeText(texts, plan.eol, sink) : sink(shown);
    };
    if (plan.toStdout) {
        // Every write is checked: a full disk, a closed descriptor or a pipe
        // whose reader left is one line and exit 2, never a silent success.
        if (standardClosed(STDOUT_FILENO)) throw InputError(fill(msg::kCliStdoutFailed, std::strerror(EBADF)));
        errno = 0;
        pieces([&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            return static_cast<bool>(out);
        });
        out.flush();
        if (!out) throw InputError(fill(msg::kCliStdoutFailed, std::strerror(errno ? errno : EIO)));
    } else if (std::all_of(texts.begin(), texts.end(), [](const NamedText& t) { return t.second.empty(); })) {
        err << "velmora-cli: " << tr(plan, fill(msg::kCliNotWritten, plan.out)) << "\n";
    } else if (plan.through) {
        const int fd = writeThrough(plan.out);
        const bool ok = fd >= 0 && pieces([fd](std::string_view piece) { return writeAll(fd, piece); });
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (!ok) throw InputError(fill(msg::kCliCannotWrite, plan.out, std::strerror(error ? error : EIO)));
    } else if (plainText && texts.size() == 1 && lineEndsAre(texts.front().second, plan.eol)) {
        saveFile(plan.out, texts.front().second);  // the text as the command left it
    } else {
        if (plainText) shown = renderText(texts, plan.eol);
        saveFile(plan.out, shown);
    }
}

}  // namespace

int emit(const Plan& plan, Run& run, const Inputs& in, std::ostream& out, std::ostream& err) {
    for (const auto& note : in.notes) err << "velmora-cli: " << tr(plan, note) << "\n";
    Program& p = *run.program;
    HeadlessDesk& desk = run.desk;

    // The texts are read where the run keeps them.
    std::vector<TextRef> held;
    for (const auto& name : plan.print)
        held.push_back(name == "A"   ? p.textRef("frmMain.rtxtA")
                       : name == "B" ? p.textRef("frmMain.rtxtB")
                       : p.loaded("frmC") ? p.textRef("frmC.rtxtC")
                                        : TextRef());
    std::vector<NamedText> texts;
    for (std::size_t i = 0; i < plan.print.size(); ++i) texts.emplace_back(plan.print[i], held[i].view());

    // An error means no result (exit 1); a note comes with the result (exit 0,
    // or 1 with --strict).
    std::vector<std::string> messages;
    for (const auto& m : desk.messages) messages.push_back(m.text);
    int exit = 0;
    for (const auto& m : messages)
        if (msg::kindOf(m) == msg::Kind::Error || plan.strict) exit = 1;

    // Stopped by Ctrl+C: nothing is written. Once writing begins, it finishes.
    if (interrupted()) {
        err << "velmora-cli: " << tr(plan, msg::kCliInterrupted) << "\n";
        return kExitInterrupted;
    }
    if (!plan.image.empty() && desk.graph.passes() > 0) {
        if (plan.png)
            savePng(plan.renderer, plan.image, desk.graph.lastPass());
        else
            saveFile(plan.image, graphSvg(desk.graph.lastPass()));
    }
    std::string shown = plan.plainText() ? std::string() : render(plan, p, in, texts, messages, exit);
    write(plan, texts, shown, out, err);
    for (const auto& m : messages)
        err << (msg::kindOf(m) == msg::Kind::Note ? tr(plan, msg::kStatusValueHead) : "") << tr(plan, m) << "\n";
    if (plan.capacity.first > 0 && capacityMessage(desk.messages))
        err << "velmora-cli: " << tr(plan, msg::kCliCapacityHint) << "\n";
    if (isGraphCommand(*plan.entry) && plan.image.empty() && texts.empty() && exit == 0) {
        err << "velmora-cli: " << tr(plan, msg::kCliGraphHint) << "\n";
        exit = 2;
    }
    return exit;
}

}  // namespace velmora::cli
