#pragma once
// The last step of velmora-cli's command mode: the texts a run left written
// in the plan's form to standard output or the --out target, its messages to
// standard error, and the exit status.

#include <iosfwd>

#include "cli/cli_execute.h"
#include "cli/cli_plan.h"

namespace velmora::cli {

// Writes what the run left as the plan says and returns the exit status: 0
// done, 1 the command showed an error (or a note, with --strict), 2 a graph
// command with nothing to write, kExitInterrupted when Ctrl+C stopped it (then
// nothing is written). Throws InputError when a write fails.
int emit(const Plan& plan, Run& run, const Inputs& in, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
