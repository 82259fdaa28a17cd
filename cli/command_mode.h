#pragma once
// velmora-cli's command mode: one command on matrices read from files or
// standard input, its result on standard output.

#include <iosfwd>
#include <string>

#include "cli/exit_status.h"
#include "core/language.h"
#include "core/registry.h"

namespace velmora::cli {

// Runs the command line argv[1..argc-1] (argv[0] names the program) and
// returns the exit code: 0 done, 1 the command showed a message, 2 a usage or
// file error (one line on `err`; `--lang` naming no language is one too), kExitInterrupted when Ctrl+C (SIGINT) stopped
// the command before its result was written: then nothing is written.
int runCommandMode(const Registry& registry, int argc, char** argv, std::ostream& out, std::ostream& err);

// The text of --help for a program called `program`; with `englishSummaries`
// the commands' one-line summaries are the English ones.
std::string helpText(const Registry& registry, const std::string& program, bool englishSummaries = false);

// The text of --help in English, for --lang en: every word and every
// command's summary in English.
std::string englishHelpText(const Registry& registry, const std::string& program);

// The language that the last runCommandMode chose (--lang, else VELMORA_LANG,
// else Japanese) for its messages; Japanese before it ran.
Language messageLanguage();

// True when the locale of messages (LC_ALL, else LC_MESSAGES, else LANG) is
// Japanese; --help then gives the commands' summaries in Japanese.
bool japaneseLocale();

}  // namespace velmora::cli
