#pragma once
// The second step of velmora-cli's command mode: the plan's inputs read and
// its command run on stores sized for it.

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_plan.h"
#include "cli/headless_desk.h"
#include "core/program.h"

namespace velmora::cli {

// The inputs of a run, each in the application's matrix text.
struct Inputs {
    bool a = false, b = false, c = false;  // which of A, B and C were read
    std::string textA, textB, textC;
    long long rows = 0, cols = 0;          // the most rows and values in a row of any of them
    long long rowsOf[3] = {0, 0, 0}, colsOf[3] = {0, 0, 0};  // of A, B and C
    std::vector<std::string> notes;        // what the readers noticed, said once the command ran
};

// Reads the plan's inputs; throws InputError for one that cannot be read.
Inputs readInputs(const Plan& plan);

// From its making to its end, Ctrl+C stops the command at its next progress
// poll instead of ending the program at once; a stopped run writes nothing,
// and writes that have begun finish. Before it (while the inputs are read)
// Ctrl+C ends the program as usual.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    struct sigaction previous_ {};
};

// Whether Ctrl+C came since the InterruptWatch was made.
bool interrupted();

// One run of the program: the workspace, the headless surface, and the texts
// and messages the command left.
struct Run {
    Workspace ws;
    HeadlessDesk desk;
    std::unique_ptr<Program> program;
};

// Runs the plan's command on the inputs (handed over to the run: they are no
// longer in `in`). Throws InputError when the stores cannot have their size.
std::unique_ptr<Run> execute(const Registry& registry, const Plan& plan, Inputs& in);

// Whether the messages ask for larger stores.
bool capacityMessage(const std::vector<MessageRecord>& messages);

}  // namespace velmora::cli
