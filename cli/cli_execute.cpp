#include "cli/cli_execute.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string_view>

#include "cli/cli_text.h"
#include "cli/descriptors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/workspace.h"

namespace velmora::cli {

namespace {

// Ctrl+C while a command runs: set by the handler, read by the desk's polls.
volatile std::sig_atomic_t interruptFlag = 0;

extern "C" void onInterrupt(int) { interruptFlag = 1; }

// The capacities of A, B and C (rows, columns) for one run; each store gets
// rows 0..tate and columns 0..yoko, as the memory settings make them.
struct Capacities {
    long long tate[3] = {0, 0, 0}, yoko[3] = {0, 0, 0};
    static Capacities uniform(long long tate, long long yoko) {
        return {{tate, tate, tate}, {yoko, yoko, yoko}};
    }
};

// How a run that cannot have its stores is refused.
enum class Refusal {
    Uniform,   // the size of the three stores, as named
    Capacity,  // the size given by --capacity
    ByNeed,    // the store that needs the most, named with the --capacity that would ask for it
};

// The stores A, B and C with their capacities, or an error when the machine
// has not that much memory.
void setCapacity(Workspace& ws, const Capacities& c, Refusal refusal) {
    Store* stores[3] = {&ws.MatA, &ws.MatB, &ws.MatC};
    double bytes = 0;
    int largest = 0;
    for (int i = 0; i < 3; ++i) {
        const double cells = static_cast<double>(c.tate[i] + 1) * static_cast<double>(c.yoko[i] + 1);
        bytes += cells * sizeof(double);
        if (cells > static_cast<double>(c.tate[largest] + 1) * static_cast<double>(c.yoko[largest] + 1)) largest = i;
    }
    auto refuse = [&]() -> InputError {
        const std::string size = std::to_string(c.tate[largest]) + "x" + std::to_string(c.yoko[largest]);
        switch (refusal) {
            case Refusal::Uniform: break;
            case Refusal::Capacity: return InputError(fill(msg::kCliCapacityNoRoom, size));
            case Refusal::ByNeed: {
                const char* names[] = {"A", "B", "C"};
                return InputError(fill(msg::kCliNoRoomNeeded, names[largest], size, size));
            }
        }
        return InputError(fill(msg::kCliNoRoom, size));
    };
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && bytes > static_cast<double>(pages) * static_cast<double>(pageSize)) throw refuse();
    try {
        for (int i = 0; i < 3; ++i) stores[i]->replace(c.yoko[i], c.tate[i]);
    } catch (const std::bad_alloc&) {
        throw refuse();
    } catch (const std::length_error&) {
        throw refuse();
    }
    ws.memATate = static_cast<int>(c.tate[0]);
    ws.memBTate = static_cast<int>(c.tate[1]);
    ws.memCTate = static_cast<int>(c.tate[2]);
    ws.memAYoko = static_cast<int>(c.yoko[0]);
    ws.memBYoko = static_cast<int>(c.yoko[1]);
    ws.memCYoko = static_cast<int>(c.yoko[2]);
}

// The rows of a matrix text and the most values a line can hold (its TABs
// plus one): what its reader stores.
struct TextSize {
    long long rows = 0, cols = 0;
};

// Stores sized by need: each store holds its own input, so that its reader
// neither stops nor leaves its store (A stops at rows >= tate or at yoko
// values in a line; B at rows > tate or more than yoko values), and what
// the command writes there: the identity or B beside A, copies of A in B, the
// results built in B or C. Commands that make C anew (sum, difference,
// product, power, Gram) need nothing of C beforehand.
Capacities capacitiesByNeed(const Entry& e, const TextSize& a, const TextSize& b, const TextSize& c) {
    Capacities n;
    const TextSize in[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        n.tate[i] = in[i].rows + 1;
        n.yoko[i] = std::max(in[i].cols, 1LL);
    }
    long long &aT = n.tate[0], &aY = n.yoko[0], &bT = n.tate[1], &bY = n.yoko[1], &cT = n.tate[2], &cY = n.yoko[2];
    auto atLeast = [](long long& v, long long need) { v = std::max(v, need); };
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            if (e.control == name) return true;
        return false;
    };
    // The identity to the right of A.
    if (is({"frmMain.cmdInverse", "frmMain.cmdABA"})) atLeast(aY, 2 * a.cols + 1);
    // B to the right of A.
    if (is({"frmMain.cmdAXB"})) atLeast(aY, a.cols + b.cols + 1);
    // The Vandermonde system, N + 1 columns, in A.
    if (is({"frmMain.cmdEigenValue"})) atLeast(aY, a.cols + 1);
    // The Gram matrix, columns x columns, copied into A.
    if (is({"frmMain.cmdGram"})) atLeast(aT, a.cols + 1);
    // A copy of A, or a result of A's shape, in B.
    if (is({"frmMain.cmdEigenValue", "frmMain.cmdABA", "frmMain.txtN", "frmMain.cmdOrth", "frmMain.cmdNormal"})) {
        atLeast(bT, a.rows);
        atLeast(bY, a.cols);
    }
    // One row of B per sample of A, in two columns (real, imaginary); the
    // transforms also compare A's rows with B's row capacity.
    if (is({"frmMain.cmdFluc", "frmMain.cmdFourie", "frmMain.cmdFInv", "frmMain.cmdPower"})) {
        atLeast(bT, a.rows);
        atLeast(bY, 2);
    }
    // Sequences read as two columns (real, imaginary).
    if (is({"frmMain.cmdFourie", "frmMain.cmdFInv", "frmMain.cmdPower", "frmMain.cmdCorFunc"})) atLeast(aY, 2);
    if (is({"frmMain.cmdCorFunc"})) atLeast(bY, 2);
    // A square copy of A in C; the rows of A by the columns of B in C.
    if (is({"frmMain.cmdABA", "frmMain.cmdEigenVector"})) {
        atLeast(cT, a.rows);
        atLeast(cY, a.cols);
    }
    if (is({"frmMain.cmdCov", "frmMain.cmdCor"})) {
        atLeast(cT, a.rows);
        atLeast(cY, b.cols);
    }
    return n;
}

// The input texts are handed over to the run (moved: no copy); should the
// stores be too small, they are taken back from it for the next.
std::unique_ptr<Run> runOnce(const Registry& registry, const Plan& plan, Inputs& in, const Capacities& capacities,
                             Refusal refusal) {
    const Entry& entry = *plan.entry;
    auto run = std::make_unique<Run>();
    run->desk.watchInterrupt(&interruptFlag);
    run->program = std::make_unique<Program>(run->ws, run->desk, registry);
    Program& p = *run->program;
    p.start(executableFolder());
    setCapacity(run->ws, capacities, refusal);
    if (in.a) p.setTextA(std::move(in.textA));
    if (in.b) p.setTextB(std::move(in.textB));
    if (in.c) p.setTextC(std::move(in.textC));
    p.keepOriginalTexts();

    if (entry.control == "frmMain.txtN") {
        p.dispatch("frmMain.cmdN", Event::Click);
        p.setText("frmMain.txtN", plan.n);
        p.dispatch(entry.control, Event::KeyDown, kEnterKey);
    } else if (entry.control == "frmC.txtT") {
        p.loadForm("frmC");
        p.dispatch("frmC.cmdHomotopy", Event::Click);
        p.setText("frmC.txtT", plan.t);
        p.dispatch(entry.control, Event::KeyDown, kEnterKey);
    } else {
        p.dispatch(entry.control, entry.event);
    }
    return run;
}

// The input texts as the run began with them, handed back for another run.
void takeInputsBack(Program& p, Inputs& in) {
    if (in.a) in.textA = p.takeOriginalText("frmMain.rtxtA");
    if (in.b) in.textB = p.takeOriginalText("frmMain.rtxtB");
    if (in.c) in.textC = p.takeOriginalText("frmC.rtxtC");
}

}  // namespace

bool capacityMessage(const std::vector<MessageRecord>& messages) {
    for (const auto& m : messages)
        if (m.text == msg::kEnlargeA || m.text == msg::kEnlargeB || m.text == msg::kEnlargeC ||
            m.text == msg::kStoreTooSmall)
            return true;
    return false;
}

Inputs readInputs(const Plan& plan) {
    Inputs in;
    auto load = [&](const std::string& file, bool& given, std::string& text, int i) {
        if (file.empty()) return;
        std::vector<std::string> notes;
        const std::string name = file == "-" ? std::string(msg::kCliStdinName) : file;
        if (file == "-" && standardClosed(STDIN_FILENO))
            throw InputError(fill(msg::kCliCannotRead, name, std::strerror(EBADF)));
        text = toMatrixText(readInput(file), plan.reading, name, notes);
        in.notes.insert(in.notes.end(), notes.begin(), notes.end());
        given = true;
        matrixTextSize(text, in.rowsOf[i], in.colsOf[i]);
        in.rows = std::max(in.rows, in.rowsOf[i]);
        in.cols = std::max(in.cols, in.colsOf[i]);
    };
    load(plan.aFile, in.a, in.textA, 0);
    load(plan.bFile, in.b, in.textB, 1);
    load(plan.cFile, in.c, in.textC, 2);
    return in;
}

InterruptWatch::InterruptWatch() {
    interruptFlag = 0;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, &previous_);
}

InterruptWatch::~InterruptWatch() { ::sigaction(SIGINT, &previous_, nullptr); }

bool interrupted() { return interruptFlag != 0; }

// Stores sized by what the command needs of each. Should the command still
// ask for more room than that (a capacity message), it runs again as it did
// with one capacity for all three stores: room for the inputs and a second
// matrix beside the first, then, if that is still too small, square stores
// twice the largest side.
std::unique_ptr<Run> execute(const Registry& registry, const Plan& plan, Inputs& in) {
    // Machine formats carry every bit of a number.
    if (plan.format != Format::Text) setNumDigits(NumDigits::Shortest);
    std::unique_ptr<Run> result;
    if (plan.capacity.first > 0)
        return runOnce(registry, plan, in, Capacities::uniform(plan.capacity.first, plan.capacity.second),
                       Refusal::Capacity);
    const Capacities byNeed = capacitiesByNeed(*plan.entry, {in.rowsOf[0], in.colsOf[0]}, {in.rowsOf[1], in.colsOf[1]},
                                               {in.rowsOf[2], in.colsOf[2]});
    result = runOnce(registry, plan, in, byNeed, Refusal::ByNeed);
    if (interrupted() || !capacityMessage(result->desk.messages)) return result;
    // The reader of A asks for more memory when the rows fill the capacity.
    const long long rows = in.rows, cols = in.cols;
    const long long tate = std::max(200LL, rows + 1), yoko = std::max(200LL, 2 * cols + 1);
    const long long side = std::max(200LL, 2 * std::max(rows, cols) + 1);
    auto runWith = [&](long long t, long long y, auto&& otherwise) {
        takeInputsBack(*result->program, in);
        result.reset();
        try {
            result = runOnce(registry, plan, in, Capacities::uniform(t, y), Refusal::Uniform);
        } catch (const InputError&) {
            otherwise();  // no room: the answer before stands
            return false;
        }
        return true;
    };
    if (runWith(tate, yoko, [&] { result = runOnce(registry, plan, in, byNeed, Refusal::ByNeed); }) && !interrupted() &&
        capacityMessage(result->desk.messages) && (side > tate || side > yoko))
        runWith(side, side, [&] {
            result = runOnce(registry, plan, in, Capacities::uniform(tate, yoko), Refusal::Uniform);
        });
    return result;
}

}  // namespace velmora::cli
