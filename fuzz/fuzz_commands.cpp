// A few commands in a row on fuzzed A, B and C texts (and N and t), through
// the program as velmora-cli's command mode runs them. Properties: no text
// a command writes shows an infinite or undefined number (unless the input
// already held such a word), every number of the workspace and of the last
// graph pass is finite. (The stores are the commands' scratch space: a result
// that overflowed stays there after its command refused to write it, and the
// next command reads its matrices from the texts again.) An access outside a
// store's allocation would be an AddressSanitizer report.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/program.h"
#include "fuzz/fuzz_check.h"

using namespace velmora;

namespace {

const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        registerAll(reg);
        return reg;
    }();
    return r;
}

// The commands of the command mode: the entries with a short name.
const std::vector<const Entry*>& commands() {
    static const std::vector<const Entry*> list = [] {
        std::vector<const Entry*> out;
        for (const auto& e : registry().entries())
            if (!e.aliases.empty()) out.push_back(&e);
        return out;
    }();
    return list;
}

bool namesNonFinite(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s.find("inf") != std::string::npos || s.find("nan") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(1, 3);
    std::vector<const Entry*> run;
    for (std::size_t i = 0; i < count; ++i)
        run.push_back(commands()[in.ConsumeIntegralInRange<std::size_t>(0, commands().size() - 1)]);
    const std::string n = in.ConsumeRandomLengthString(16), t = in.ConsumeRandomLengthString(16);
    const std::string a = in.ConsumeRandomLengthString(2048), b = in.ConsumeRandomLengthString(2048);
    const std::string c = in.ConsumeRemainingBytesAsString();
    const bool inputNamesNonFinite =
        namesNonFinite(a) || namesNonFinite(b) || namesNonFinite(c) || namesNonFinite(n) || namesNonFinite(t);

    // Shows what an input stands for when a failure is to become a test case.
    static const bool verbose = std::getenv("VELMORA_FUZZ_VERBOSE") != nullptr;
    if (verbose) {
        std::fprintf(stderr, "commands:");
        for (const Entry* e : run) std::fprintf(stderr, " %s", e->control.c_str());
        for (const auto& [name, text] : {std::pair{"N", &n}, {"t", &t}, {"A", &a}, {"B", &b}, {"C", &c}}) {
            std::fprintf(stderr, "\n%s:", name);
            for (unsigned char ch : *text) std::fprintf(stderr, ch >= 32 && ch < 127 ? "%c" : "\\x%02x", ch);
        }
        std::fprintf(stderr, "\n");
    }

    Workspace ws;
    HeadlessDesk desk;
    Program p(ws, desk, registry());
    p.start("/nonexistent-velmora-fuzz");
    p.setTextA(a);
    p.setTextB(b);
    if (!c.empty()) p.setTextC(c);
    for (const Entry* e : run) {
        if (e->control == "frmMain.txtN") {
            p.dispatch("frmMain.cmdN", Event::Click);
            p.setText("frmMain.txtN", n);
            p.dispatch(e->control, Event::KeyDown, kEnterKey);
        } else if (e->control == "frmC.txtT") {
            p.loadForm("frmC");
            p.dispatch("frmC.cmdHomotopy", Event::Click);
            p.setText("frmC.txtT", t);
            p.dispatch(e->control, Event::KeyDown, kEnterKey);
        } else {
            p.dispatch(e->control, e->event);
        }
        if (desk.quitRequested) break;
    }

    if (!inputNamesNonFinite)
        for (const std::string& out : {p.textA(), p.textB(), p.textC()}) FUZZ_CHECK(!namesNonFinite(out));
    for (double v : {ws.eps, ws.vecXMax, ws.vecXMin, ws.vecYMax, ws.vecYMin, ws.regAonBSlope, ws.regBonASlope,
                     ws.regAonBIntercept, ws.regBonAIntercept})
        FUZZ_CHECK(std::isfinite(v));
    for (const auto& op : desk.graph.lastPass())
        FUZZ_CHECK(std::isfinite(op.x) && std::isfinite(op.y) && std::isfinite(op.x2) && std::isfinite(op.y2));
    return 0;
}
