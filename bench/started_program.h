#pragma once
// A program for the benchmarks: every command registered, started on the
// headless desk of velmora-cli. Each benchmark sizes the stores it needs.

#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/workspace.h"

namespace velmora::bench {

struct StartedProgram {
    Registry registry;
    Workspace ws;
    HeadlessDesk desk;
    Program p{ws, desk, registry};
    StartedProgram() {
        registerAll(registry);
        p.start("/tmp");
    }
};

}  // namespace velmora::bench
