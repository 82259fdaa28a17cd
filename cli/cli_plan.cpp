/*
 * Turns the parsed options, plus what lookAround found about the machine, into a Plan, or throws
 * InputError. makePlan runs its checks in a fixed order, so the error reported is the first check
 * that fails: command name, reading options, output target and line ends, format, printed texts
 * and their kinds, capacity, image, and then standard input. lookAround must run first, because
 * makePlan only reads the Surroundings it is handed. The last step gives standard input to the
 * first operand that no option names.
 */
#include "cli/cli_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string_view>

#include "cli/cli_text.h"
#include "cli/descriptors.h"
#include "cli/png_helper.h"
#include "core/messages.h"
#include "report/steps.h"

namespace velmora::cli {

namespace {

// The names a command answers to: its control name with and without the
// form, and its aliases.
std::vector<std::string> commandNames(const Entry& e) {
    // For control "frmMain.cmdSum" this yields "frmMain.cmdSum", then "cmdSum", then the aliases
    // in their stored order.
    std::vector<std::string> names{e.control};
    const auto dot = e.control.find('.');
    if (dot != std::string::npos) names.push_back(e.control.substr(dot + 1));
    names.insert(names.end(), e.aliases.begin(), e.aliases.end());
    return names;
}

// Edit distance with adjacent transpositions counted as one edit.
std::size_t distance(const std::string& a, const std::string& b) {
    // This is the restricted (optimal string alignment) edit distance. For "ab" against "ba",
    // plain substitutions give 2, and the transposition step lowers d[2][2] to d[0][0] + 1 = 1.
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
        // An entry with no aliases is never matched, either here or by the suggestion loop below.
        if (e.aliases.empty()) continue;
        for (const auto& candidate : commandNames(e))
            if (lower(candidate) == wanted) return e;
    }
    std::string best;
    // Only distances 0 to 2 are suggested. The strict < keeps the first candidate in registry
    // order when two are equally close.
    std::size_t bestDistance = 3;
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        for (const auto& candidate : commandNames(e)) {
            // Dotted control names are left out of suggestions, but the same name without its form
            // is still a candidate.
            if (candidate.find('.') != std::string::npos) continue;
            const std::size_t d = distance(wanted, lower(candidate));
            // A candidate no longer than the distance would need every character edited, so a
            // two-letter alias is never offered for a name two edits away.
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

// Splits on commas, drops spaces and upper-cases a single a, b or c. For example, "a, C" gives
// {"A", "C"}. An empty piece ("A,,B" or a trailing comma) throws. Duplicates are kept, so "A,A"
// prints A twice. Letting i reach text.size() closes the last piece.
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
    // The 'x' is searched for in the lower-cased copy, so "3X4" is accepted; the index is the same
    // because lower keeps the length.
    const auto x = lower(text).find('x');
    auto whole = [&](const std::string& s) -> long long {
        // Ten digits at most keeps std::stoll from overflowing. "2x3" gives {2, 3}. "0x5" and
        // "1x2x3" throw, the latter because "2x3" is not all digits.
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
            throw InputError(fill(msg::kCliBadCapacity, text));
        const long long v = std::stoll(s);
        if (v < 1 || v >= INT_MAX) throw InputError(fill(msg::kCliBadCapacity, text));
        return v;
    };
    if (x == std::string::npos) throw InputError(fill(msg::kCliBadCapacity, text));
    return {whole(text.substr(0, x)), whole(text.substr(x + 1))};
}

// The matrices a command reads from its texts: A, B (the homotopy reads B and
// C; exchange moves A and B as they are, and an empty B is a use of it).
struct Operands {
    bool a = false, b = false;
};

// cmdEnd reads nothing and frmC.txtT reads only B. The listed controls read A and B, and every
// other command reads A alone.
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
    // Only these command-and-text pairs have headings; every other pair is a plain table.
    if (name == "C" && e.control == "frmMain.cmdEigenVector") return TextKind::Eigenvectors;
    if (name == "C" && (e.control == "frmMain.cmdRegLine" || e.control == "frmMain.mnuGraphAB")) return TextKind::Regression;
    if (name == "B" && e.control == "frmMain.cmdFluc") return TextKind::Fluctuation;
    if (name == "C" && (e.control == "frmMain.cmdEigenValue" || e.control == "frmMain.cmdAEq")) return TextKind::Equation;
    return TextKind::Table;
}

// Only `s` is lower-cased, so `tail` must already be given in lower case.
bool endsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && lower(s.substr(s.size() - tail.size())) == tail;
}

}  // namespace

bool isGraphCommand(const Entry& e) {
    return e.control == "frmMain.mnuGraphA" || e.control == "frmMain.mnuGraphAB" ||
           e.control == "frmMain.mnuGraphComplex";
}

Surroundings lookAround(const Options& o) {
    Surroundings s;
    // Nothing is probed for standard output. A path that stat cannot reach leaves all three flags
    // false, which is the case for a file yet to be made.
    if (o.outGiven && !o.out.empty() && o.out != "-") {
        struct stat st {};
        if (::stat(o.out.c_str(), &st) == 0) {
            s.outExists = true;
            s.outFolder = S_ISDIR(st.st_mode);
            s.outRegular = S_ISREG(st.st_mode);
        }
    }
    // A descriptor closed at start now points at /dev/null. That is no terminal, so without the
    // standardClosed check it would pass as an empty piped input.
    s.stdinFree = !standardClosed(STDIN_FILENO) && !::isatty(STDIN_FILENO);
    if (endsWithNoCase(o.image, ".png")) s.pngRenderer = pngRenderer();
    return s;
}

Plan makePlan(const Registry& registry, const Options& o, const Surroundings& around) {
    if (o.command.empty()) throw InputError(msg::kCliNoCommand);
    Plan plan;
    const Entry& entry = findCommand(registry, o.command);
    plan.entry = &entry;
    // The first alias, or the control name for an entry without aliases.
    plan.shortName = entry.aliases.empty() ? entry.control : entry.aliases.front();
    plan.n = o.n;
    plan.t = o.t;
    plan.steps = o.steps;
    plan.strict = o.strict;

    ReadOptions& reading = plan.reading;
    reading.sep = parseSep(o.sep);
    reading.header = o.header;
    reading.rowNames = o.rowNames;
    if (!o.decimal.empty()) {
        const std::string d = lower(o.decimal);
        if (d != "point" && d != "comma") throw InputError(fill(msg::kCliBadDecimal, o.decimal));
        reading.decimalComma = d == "comma";
        reading.decimalGiven = true;
    }
    // A decimal comma cannot share the comma as column separator.
    if (reading.decimalComma && reading.sep == Sep::Comma) throw InputError(msg::kCliCommaTwice);

    if (o.outGiven && o.out.empty()) throw InputError(msg::kCliOutEmpty);
    plan.out = o.out;
    plan.toStdout = !o.outGiven || o.out == "-";
    // A device, a named pipe or a descriptor is written through; a folder is no target.
    if (!plan.toStdout) {
        if (around.outFolder) throw InputError(fill(msg::kCliOutFolder, o.out));
        // A descriptor path counts as written through by its name alone, even where stat failed on
        // it.
        plan.through = (around.outExists && !around.outRegular) || o.out.starts_with("/dev/fd/") ||
                       o.out.starts_with("/proc/self/fd/") || o.out == "/dev/stdout" || o.out == "/dev/stderr";
    }
    plan.savedFile = !plan.toStdout && !plan.through;
    // Without --eol, a saved file gets CR LF and everything else LF. So "--out result.txt" gives
    // "\r\n" and "--out /dev/stdout" gives "\n". Asking for LF in a saved file is refused below.
    const std::string eolName = o.eol.empty() ? (plan.savedFile ? "crlf" : "lf") : lower(o.eol);
    if (eolName != "lf" && eolName != "crlf") throw InputError(fill(msg::kCliBadEol, o.eol));
    if (plan.savedFile && eolName == "lf") throw InputError(msg::kCliOutEol);
    plan.eol = eolName == "lf" ? "\n" : "\r\n";

    plan.formatName = lower(o.format);
    // fraction, latex and markdown are the report forms of the right-click menu.
    const std::string& formatName = plan.formatName;
    plan.reportForm = formatName == "fraction" || formatName == "latex" || formatName == "markdown";
    if (formatName != "text" && formatName != "json" && formatName != "csv" && !plan.reportForm)
        throw InputError(fill(msg::kCliBadFormat, o.format));
    // The report forms map to Format::Text here; reportForm tells them apart.
    plan.format = formatName == "json" ? Format::Json : formatName == "csv" ? Format::Csv : Format::Text;
    // --steps is allowed only for commands the step report knows.
    if (o.steps && !report::stepsCommand(entry.control)) throw InputError(msg::kStepsNone);

    // The texts to show: those asked for, or the command's main result.
    if (!o.print.empty()) {
        plan.print = parsePrint(o.print);
    } else {
        switch (entry.output) {
            case Output::None: break;
            case Output::A: plan.print = {"A"}; break;
            case Output::B:
            // CB prints only B; None leaves the list empty.
            case Output::CB: plan.print = {"B"}; break;
            case Output::C: plan.print = {"C"}; break;
        }
    }
    // kinds stays parallel to print, with the same length and order, which renderJson's `kinds`
    // argument relies on.
    for (const auto& name : plan.print) plan.kinds.push_back(textKind(entry, name));
    // CSV is for tables only: a step list or a text with headings has another shape.
    if (plan.format == Format::Csv && !plan.reportForm &&
        (o.steps || std::any_of(plan.kinds.begin(), plan.kinds.end(), [](TextKind k) { return k != TextKind::Table; })))
        throw InputError(cli::fill(msg::kCliFormatNotFor, "csv", plan.shortName));
    if (plan.reportForm && o.steps) throw InputError(cli::fill(msg::kCliFormatNotFor, formatName, plan.shortName));

    // Without --capacity the pair stays {0, 0}.
    if (!o.capacity.empty()) plan.capacity = parseCapacity(o.capacity);
    plan.image = o.image;
    plan.png = endsWithNoCase(o.image, ".png");
    if (!o.image.empty()) {
        if (!isGraphCommand(entry)) throw InputError(msg::kCliImageNotGraph);
        if (!plan.png && !endsWithNoCase(o.image, ".svg")) throw InputError(fill(msg::kCliImageType, o.image));
        // The assignment inside the test copies the helper's path into the plan and fails when
        // none was found.
        if (plan.png && (plan.renderer = around.pngRenderer).empty()) throw InputError(msg::kCliPngNeedsQt);
    }

    std::vector<const char*> stdinUsers;
    for (auto [flag, file] : {std::pair{"-a", &o.aFile}, std::pair{"-b", &o.bFile}, std::pair{"-c", &o.cFile}})
        if (*file == "-") stdinUsers.push_back(flag);
    // The message names the first two flags in the order -a, -b, -c.
    if (stdinUsers.size() > 1) throw InputError(fill(msg::kCliStdinTwice, stdinUsers[0], stdinUsers[1]));
    // A matrix the command reads and no option names comes from standard
    // input when that is a pipe or a file (the Unix filter habit); from a
    // terminal nobody would type it, so the option is missing.
    plan.aFile = o.aFile;
    plan.bFile = o.bFile;
    plan.cFile = o.cFile;
    const Operands reads = operandsOf(entry);
    // Standard input is free only when no option claimed it. The lambda clears the flag, so at
    // most one operand takes it.
    bool stdinFree = stdinUsers.empty() && around.stdinFree;
    // Operands are tried A first, then B. For cmdSum given no -a or -b with a pipe, A takes "-"
    // and B fails with its flag named. With "-a x.txt" and a pipe, B takes standard input. cFile
    // is never filled this way.
    auto fromStdin = [&](std::string& file, bool read, const char* matrix, const char* flag) {
        if (!read || !file.empty()) return;
        if (stdinFree) {
            file = "-";
            stdinFree = false;
            return;
        }
        // A missing B for the eigenvector command has its own message.
        if (entry.control == "frmMain.cmdEigenVector" && matrix[0] == 'B') throw InputError(msg::kCliNeedsB);
        throw InputError(fill(msg::kCliMissingInput, matrix, flag));
    };
    fromStdin(plan.aFile, reads.a, "A", "-a");
    fromStdin(plan.bFile, reads.b, "B", "-b");
    return plan;
}

}  // namespace velmora::cli
