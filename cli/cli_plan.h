#pragma once
// The first step of velmora-cli's command mode: the command line turned into
// a plan of the run (what to read, which command, what to write where), or a
// usage error. Nothing is read or written here; what the plan needs to know
// of the machine (the --out target, standard input, the PNG helper) is looked
// up before and handed in.

#include <string>
#include <utility>
#include <vector>

#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "core/language.h"
#include "core/registry.h"

namespace velmora::cli {

// The options of a command line as given.
struct Options {
    std::string command, aFile, bFile, cFile, n, t, lang;
    std::string capacity, sep = "tab", decimal, eol, print, format = "text", out, image;
    bool header = false, rowNames = false, help = false, version = false, steps = false, strict = false,
         outGiven = false;
};

// What the plan needs to know of the machine.
struct Surroundings {
    bool outExists = false, outFolder = false, outRegular = false;  // the --out path
    bool stdinFree = false;   // standard input is open and no terminal: a pipe or a file
    std::string pngRenderer;  // the PNG helper, when an image is asked for as PNG and it is there
};

// Looks up what makePlan needs to know of the machine for these options.
Surroundings lookAround(const Options& o);

// One run of a command, decided.
struct Plan {
    const Entry* entry = nullptr;
    std::string shortName;                 // the command's first alias, as messages name it
    ReadOptions reading;
    std::string aFile, bFile, cFile;       // "-" for standard input, empty when not read
    std::string n, t;                      // the N of the power, the t of the homotopy
    std::pair<long long, long long> capacity{0, 0};  // --capacity; 0 when sized by need
    // The output: standard output, a file replaced whole (savedFile) or a
    // device, named pipe or descriptor written through.
    std::string out;
    bool toStdout = true, through = false, savedFile = false;
    std::string eol;                       // "\n" or "\r\n"
    std::string formatName;                // in lower case, as given
    Format format = Format::Text;
    bool reportForm = false;               // fraction, latex or markdown
    bool steps = false, strict = false;
    std::vector<std::string> print;        // the texts to write, in order: "A", "B", "C"
    std::vector<TextKind> kinds;           // what each of them holds
    std::string image;                     // --image, empty when none
    bool png = false;
    std::string renderer;                  // the PNG helper
    Language language = Language::Japanese;
    // Plain text is written as its line ends are made; every other form is made whole first.
    bool plainText() const { return !steps && !reportForm && format == Format::Text; }
};

// The plan of a command line; throws InputError for a usage error (the first
// one found, in the order of the options' checks).
Plan makePlan(const Registry& registry, const Options& o, const Surroundings& around);

// Whether a command draws a graph.
bool isGraphCommand(const Entry& e);

}  // namespace velmora::cli
