#include "cli/command_mode.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/cli_emit.h"
#include "cli/cli_execute.h"
#include "cli/cli_plan.h"
#include "cli/cli_text.h"
#include "cli/descriptors.h"
#include "core/messages.h"
#include "core/version.h"

namespace velmora::cli {

namespace {

// The language of messages and of --help in this run.
Language shownLanguage = Language::Japanese;

// A message of the catalogue (or built of its pieces) in the run's language.
std::string tr(std::string_view text) { return msg::localize(text, shownLanguage); }

// One command line: the plan (usage errors before anything is read), the
// inputs, the command, its output. Ctrl+C while the inputs are read ends the
// program as usual; from the command on, it stops the command and nothing is written.
int run(const Registry& registry, const Options& o, std::ostream& out, std::ostream& err) {
    Plan plan = makePlan(registry, o, lookAround(o));
    plan.language = shownLanguage;
    Inputs in = readInputs(plan);
    const InterruptWatch watch;
    const std::unique_ptr<Run> result = execute(registry, plan, in);
    return emit(plan, *result, in, out, err);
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
