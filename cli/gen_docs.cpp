// velmora-gendoc: writes the parts of the installed documentation that list
// velmora-cli's commands, straight from the command registry, so the bash
// completion and the man pages can never drift from the commands.
//   velmora-gendoc completion OUT             bash completion for velmora-cli
//   velmora-gendoc man TEMPLATE OUT en|ja     man page: @COMMANDS@ (with the summaries in
//                                             that language) and @VERSION@ filled in
//   velmora-gendoc names                      every command name and alias, one a line
//   velmora-gendoc summaries                  every command's English summary, one a line

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/english_summaries.h"
#include "commands/register_all.h"
#include "core/version.h"

using namespace velmora;

namespace {

// velmora-cli's options, with what their value is: "" for a flag, "FILE" for a
// file name, "*" for a free value, otherwise the words it accepts.
struct Option {
    const char* name;
    const char* value;
};
constexpr Option kOptions[] = {
    {"-a", "FILE"},
    {"-b", "FILE"},
    {"-c", "FILE"},
    {"-n", "*"},
    {"-t", "*"},
    {"--capacity", "*"},
    {"--sep", "tab space comma semicolon auto"},
    {"--decimal", "point comma"},
    {"--header", ""},
    {"--row-names", ""},
    {"--eol", "lf crlf"},
    {"--print", "A B C A,B A,C B,C A,B,C"},
    {"--format", "text json csv fraction latex markdown"},
    {"--steps", ""},
    {"--strict", ""},
    {"--out", "FILE"},
    {"--image", "IMAGE"},
    {"--lang", "ja en"},
    {"--version", ""},
    {"--help", ""},
    {"-h", ""},
};

// The names a command answers to in command mode: its aliases, then its control name.
std::vector<std::string> commandNames(const Entry& e) {
    std::vector<std::string> names = e.aliases;
    names.push_back(e.control.substr(e.control.find('.') + 1));
    return names;
}

std::vector<std::string> allNames(const Registry& registry) {
    std::vector<std::string> out;
    for (const auto& e : registry.entries())
        if (!e.aliases.empty())
            for (auto& n : commandNames(e)) out.push_back(std::move(n));
    return out;
}

std::string completion(const Registry& registry) {
    std::ostringstream s;
    std::string commands = "session";
    for (const auto& n : allNames(registry)) commands += " " + n;
    std::string options, withValue;
    for (const auto& o : kOptions) {
        options += std::string(options.empty() ? "" : " ") + o.name;
        if (*o.value) withValue += std::string(withValue.empty() ? "" : "|") + o.name;
    }
    s << "# bash completion for velmora-cli " << kVersion << "\n"
      << "# Generated from velmora's command registry at build time; do not edit.\n"
      << "_velmora_cli() {\n"
      << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
      << "    local i=$((COMP_CWORD - 1))\n"
      << "    [ $i -ge 0 ] && prev=${COMP_WORDS[i]}\n"
      << "    # --opt=value: bash splits at '=', the option stands before it\n"
      << "    if [ \"$prev\" = \"=\" ]; then prev=${COMP_WORDS[i - 1]}; fi\n"
      << "    [ \"$cur\" = \"=\" ] && cur=\n"
      << "    COMPREPLY=()\n"
      << "    case $prev in\n";
    for (const auto& o : kOptions) {
        std::string v = o.value;
        if (v.empty()) continue;
        s << "        " << o.name << ")\n";
        if (v == "FILE")
            s << "            compopt -o filenames 2>/dev/null\n"
              << "            mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n";
        else if (v == "IMAGE")
            s << "            compopt -o filenames 2>/dev/null\n"
              << "            mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"; compgen -f -X '!*.svg' -- \"$cur\"; compgen -f -X '!*.png' -- \"$cur\")\n";
        else if (v != "*")
            s << "            mapfile -t COMPREPLY < <(compgen -W \"" << v << "\" -- \"$cur\")\n";
        s << "            return 0 ;;\n";
    }
    s << "    esac\n"
      << "    # the first word that is neither an option nor an option's value\n"
      << "    local word= skip=0\n"
      << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "        local w=${COMP_WORDS[i]}\n"
      << "        if [ $skip -eq 1 ]; then skip=0; [ \"$w\" = \"=\" ] && skip=1; continue; fi\n"
      << "        case $w in\n"
      << "            " << withValue << ") skip=1 ;;\n"
      << "            -*|=) ;;\n"
      << "            *) word=$w; break ;;\n"
      << "        esac\n"
      << "    done\n"
      << "    if [[ $cur == -* ]]; then\n"
      << "        mapfile -t COMPREPLY < <(compgen -W \"" << options << "\" -- \"$cur\")\n"
      << "    elif [ -z \"$word\" ]; then\n"
      << "        mapfile -t COMPREPLY < <(compgen -W \"" << commands << "\" -- \"$cur\")\n"
      << "    elif [ \"$word\" = session ]; then\n"
      << "        compopt -o filenames 2>/dev/null\n"
      << "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
      << "    fi\n"
      << "    return 0\n"
      << "}\n"
      << "complete -F _velmora_cli velmora-cli\n";
    return s.str();
}

// Text for a roff line: backslashes escaped, a leading dot or quote made harmless.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// A command's summary for a page in English (the Japanese one where the
// English table has none) or in Japanese.
std::string summaryIn(const Entry& e, bool english) {
    const std::string_view text = english ? englishSummary(e.control) : std::string_view{};
    return text.empty() ? e.summary : std::string(text);
}

std::string manCommands(const Registry& registry, bool english) {
    std::ostringstream s;
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        const std::string summary = summaryIn(e, english);
        s << ".TP\n";
        bool first = true;
        for (const auto& n : commandNames(e)) {
            s << (first ? "" : "\\fR, ") << "\\fB" << roff(n);
            first = false;
        }
        s << "\\fR\n" << (summary.empty() ? std::string("\\&") : roff(summary)) << "\n";
    }
    return s.str();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    Registry registry;
    registerAll(registry);
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "completion") {
            writeFile(args[1], completion(registry));
        } else if (args.size() == 4 && args[0] == "man" && (args[3] == "en" || args[3] == "ja")) {
            std::string page = readFile(args[1]);
            std::string list = manCommands(registry, args[3] == "en");
            if (page.find("@COMMANDS@\n") == std::string::npos)
                throw std::runtime_error(args[1] + " has no @COMMANDS@ line");
            replaceAll(page, "@COMMANDS@\n", list);
            replaceAll(page, "@VERSION@", kVersion);
            writeFile(args[2], page);
        } else if (args.size() == 1 && args[0] == "names") {
            for (const auto& n : allNames(registry)) std::cout << n << "\n";
        } else if (args.size() == 1 && args[0] == "summaries") {
            for (const auto& e : registry.entries())
                if (!e.aliases.empty()) std::cout << summaryIn(e, true) << "\n";
        } else {
            std::cerr << "usage: velmora-gendoc completion OUT | man TEMPLATE OUT en|ja | names | summaries\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "velmora-gendoc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
