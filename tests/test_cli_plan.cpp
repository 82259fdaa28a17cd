// The plan of a velmora-cli command line: decided from the options and what
// is known of the machine alone, so every case here runs without a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_plan.h"
#include "cli/cli_text.h"
#include "commands/register_all.h"
#include "core/messages.h"

using namespace velmora;
using namespace velmora::cli;

namespace {

const Registry& registry() {
    static Registry r;
    static const bool filled = (registerAll(r), true);
    (void)filled;
    return r;
}

}  // namespace

// What the plan decides where the machine has its say: the --out target's
// kind sets the line ends, standard input stands in for a missing -a only
// when it is a pipe or a file, and PNG needs the helper. Nothing here exists
// on the disk.
TEST(CommandPlan, DecidesFromWhatIsKnownOfTheMachine) {
    Options o;
    o.command = "INV";
    o.out = "/nowhere/result.mat";
    o.outGiven = true;
    Surroundings around;
    around.stdinFree = true;
    Plan p = makePlan(registry(), o, around);
    EXPECT_EQ(p.entry->control, "frmMain.cmdInverse");
    EXPECT_TRUE(p.savedFile);
    EXPECT_EQ(p.eol, "\r\n") << "a saved file has the application's line ends";
    EXPECT_EQ(p.aFile, "-") << "A from standard input";
    EXPECT_EQ(p.print, std::vector<std::string>{"B"});

    around.outExists = true;  // a device or a named pipe: written through, LF
    p = makePlan(registry(), o, around);
    EXPECT_TRUE(p.through);
    EXPECT_EQ(p.eol, "\n");

    o.out = "/dev/fd/3";
    around.outExists = false;
    p = makePlan(registry(), o, around);
    EXPECT_TRUE(p.through);

    o.outGiven = false;
    o.command = "eigvec";
    o.aFile = "a.mat";
    o.print = "c, a";
    o.format = "JSON";
    p = makePlan(registry(), o, around);
    EXPECT_TRUE(p.toStdout);
    EXPECT_EQ(p.format, Format::Json);
    EXPECT_EQ(p.print, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(p.kinds, (std::vector<TextKind>{TextKind::Eigenvectors, TextKind::Table}));
    EXPECT_EQ(p.bFile, "-") << "the eigenvalues from standard input";

    o = Options{};
    o.command = "graph";
    o.aFile = "x.mat";
    o.image = "g.PNG";
    around.pngRenderer = "/usr/libexec/velmora/velmora-graph-png";
    p = makePlan(registry(), o, around);
    EXPECT_TRUE(p.png);
    EXPECT_EQ(p.renderer, around.pngRenderer);
}

// Every usage error is the plan's answer, the first in the order of the
// checks; the machine is looked at only through what it is given.
TEST(CommandPlan, RefusesWithTheFirstUsageError) {
    struct Case {
        const char* what;
        Options options;
        bool outFolder;  // the --out path is a folder
        std::string error;
    };
    auto with = [](auto change) {
        Options o;
        o.command = "inv";
        o.aFile = "a.mat";
        change(o);
        return o;
    };
    const Case cases[] = {
        {"no command", with([](Options& o) { o.command.clear(); }), false, msg::kCliNoCommand},
        {"unknown command", with([](Options& o) { o.command = "invv"; }), false,
         fill(msg::kCliUnknownCommand, "invv") + fill(msg::kCliDidYouMean, "inv")},
        {"bad --sep before bad --format", with([](Options& o) { o.sep = "colon"; o.format = "xml"; }), false,
         fill(msg::kCliBadSep, "colon")},
        {"decimal comma with comma", with([](Options& o) { o.sep = "comma"; o.decimal = "comma"; }), false,
         msg::kCliCommaTwice},
        {"--out a folder", with([](Options& o) { o.out = "d"; o.outGiven = true; }), true,
         fill(msg::kCliOutFolder, "d")},
        {"--out a file with --eol lf", with([](Options& o) { o.out = "x"; o.outGiven = true; o.eol = "lf"; }), false,
         msg::kCliOutEol},
        {"bad --format", with([](Options& o) { o.format = "xml"; }), false, fill(msg::kCliBadFormat, "xml")},
        {"csv for eigenvectors", with([](Options& o) { o.command = "eigvec"; o.bFile = "l"; o.format = "csv"; }), false,
         fill(msg::kCliFormatNotFor, "csv", "eigvec")},
        {"a report form of the steps", with([](Options& o) { o.steps = true; o.format = "latex"; }), false,
         fill(msg::kCliFormatNotFor, "latex", "inverse")},
        {"PNG without the helper", with([](Options& o) { o.command = "graph"; o.image = "g.png"; }), false,
         msg::kCliPngNeedsQt},
        {"standard input twice", with([](Options& o) { o.command = "sum"; o.aFile = "-"; o.bFile = "-"; }), false,
         fill(msg::kCliStdinTwice, "-a", "-b")},
        {"B missing, standard input a terminal", with([](Options& o) { o.command = "sum"; }), false,
         fill(msg::kCliMissingInput, "B", "-b")},
        {"eigenvalues missing", with([](Options& o) { o.command = "eigvec"; }), false, msg::kCliNeedsB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Surroundings around;
            around.outExists = around.outFolder = c.outFolder;
            makePlan(registry(), c.options, around);
            ADD_FAILURE() << "no usage error";
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}
