// The desktop application offscreen: the time from a click on a real button of
// the real main window until the result is in its text area and the windows
// have handled every event the command left (the areas repainted).
//
// Three programs run side by side in this one process, their runs interleaved
// so that the load of the machine falls on all alike:
//   core   - the same command on the headless desk of velmora-cli (no widgets):
//            reading and writing the texts in the core and the computation;
//   before - the desktop with the text areas as they were before they kept
//            their text (bench/gui_baseline.cpp): whole-text conversions;
//   after  - the desktop as it is.
// Figures are medians of process CPU time and of wall time per click; ratio is
// before / after. "(no repaint)" marks a command that changed no text area
// (it writes only the memory register, shows a box, or only reads).
//
//   bench_gui [--reps N] [--only NAME] [--messages] [--after-only] [--min]
// (--messages: the message boxes each command showed on the desktop;
// --after-only: only the desktop as it is runs, for a profiler; --min: the
// minimum of the runs instead of the median, steadier on a loaded machine)
//
// Goals: a 1000 x 1000 transpose within 0.4 s, every command on 200 x 200
// matrices within 50 ms, judged on the "after" wall time: the user waits for
// the clock, and a command that runs on every core spends more CPU time than
// it takes. On a machine busy with other work, --min is the steadier figure.
// Commands that end the program are skipped; message boxes are recorded
// instead of shown, and a watchdog closes any other modal window (never the
// progress dialog), so the run never waits for a user.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/gui_baseline.h"
#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/program.h"
#include "tests/gui/modal_watchdog.h"
#include "ui/form_window.h"
#include "ui/matrix_text_edit.h"
#include "ui/qt_desk.h"

using namespace velmora;

namespace {

double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A matrix text as the program writes it: TAB between values, CR LF after each row.
std::string matrixText(int rows, int cols, unsigned seed, bool dominant) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::string text;
    text.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 20);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            if (j) text += '\t';
            appendNumText(text, dominant ? u(rng) / cols + (i == j ? 1 : 0) : u(rng));
        }
        text += "\r\n";
    }
    return text;
}

// Counts the paint events of the text areas' viewports.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

enum class Variant { Core, Before, After };
const char* const kKindNames[] = {"core", "before", "after"};

// One program: the registry, the workspace, a desk and the program over them.
struct Instance {
    Variant kind;
    Registry registry;
    Workspace ws;
    std::unique_ptr<DriverDesk> desk;
    std::unique_ptr<Program> p;
    std::vector<std::string> messages;
    PaintCounter paints;

    explicit Instance(Variant k) : kind(k) {
        registerAll(registry);
        if (k == Variant::Core) {
            desk = std::make_unique<HeadlessDesk>();
        } else {
            auto* q = k == Variant::Before ? new BaselineDesk : new QtDesk;
            desk.reset(q);
            q->setMessagePresenter([this](QWidget*, const std::string& text, const std::string&, Icon) {
                messages.push_back(text);
            });
        }
        p = std::make_unique<Program>(ws, *desk, registry);
        if (auto* q = qtDesk()) q->attach(p.get());
        p->start("/tmp");
        watchAreas();
        QApplication::processEvents();
    }
    QtDesk* qtDesk() { return kind == Variant::Core ? nullptr : static_cast<QtDesk*>(desk.get()); }

    void watchAreas() {
        if (!qtDesk()) return;
        for (const char* name : {"frmMain.rtxtA", "frmMain.rtxtB", "frmC.rtxtC"})
            if (auto* e = qobject_cast<MatrixTextEdit*>(qtDesk()->control(name)))
                if (!e->property("watched").toBool()) {
                    e->viewport()->installEventFilter(&paints);
                    e->setProperty("watched", true);
                }
    }

    void capacity(int rows, int cols) {
        for (Store* s : {&ws.MatA, &ws.MatB, &ws.MatC}) s->replace(cols, rows);
        ws.memATate = ws.memBTate = ws.memCTate = rows;
        ws.memAYoko = ws.memBYoko = ws.memCYoko = cols;
    }

    // A click on a control: the real button of the real window, or the registry's handler.
    void click(const std::string& control) {
        if (auto* q = qtDesk()) {
            auto* b = qobject_cast<QAbstractButton*>(q->control(control));
            if (!b) {
                std::fprintf(stderr, "no button %s\n", control.c_str());
                std::exit(2);
            }
            b->click();
        } else {
            p->dispatch(control, Event::Click);
        }
    }
    // Enter in a box: the real key on the real box, or the registry's handler.
    void enter(const std::string& control) {
        if (auto* q = qtDesk())
            QTest::keyClick(qobject_cast<QWidget*>(q->control(control)), Qt::Key_Return);
        else
            p->dispatch(control, Event::KeyDown, kEnterKey);
    }
    bool enabled(const std::string& control) { return desk->enabled(control); }
};

struct Sample {
    double cpu, wall;
    int paints;
};

// Times one action until every event it left has been handled. Not inlined, so
// that a profiler can count this function alone
// (valgrind --tool=callgrind --toggle-collect='*measureAction*').
[[gnu::noinline]] Sample measureAction(Instance& in, const std::function<void(Instance&)>& action) {
    in.paints.paints = 0;
    const double c0 = cpuSeconds(), w0 = wallSeconds();
    action(in);
    QApplication::processEvents();
    const double c1 = cpuSeconds(), w1 = wallSeconds();
    return {c1 - c0, w1 - w0, in.paints.paints};
}

bool useMinimum = false;

// The median, or the minimum with --min.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (useMinimum && !v.empty()) return v.front();
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
    std::string name;
    double cpu[3], wall[3];
    int paints;  // of the "after" desktop's areas, in its last run
};

// Runs prepare (untimed) and action (timed) on the three programs in turn, reps times.
bool afterOnly = false;

Row compare(const std::string& name, Instance* (&programs)[3], int reps, const std::function<void(Instance&)>& prepare,
            const std::function<void(Instance&)>& action) {
    std::vector<double> cpu[3], wall[3];
    int paints = 0;
    for (int r = 0; r < reps; ++r)
        for (int k = 0; k < 3; ++k) {
            Instance& in = *programs[(k + r) % 3];  // the order rotates each round
            if (afterOnly && in.kind != Variant::After) continue;
            prepare(in);
            QApplication::processEvents();
            in.watchAreas();
            const Sample s = measureAction(in, action);
            cpu[static_cast<int>(in.kind)].push_back(s.cpu);
            wall[static_cast<int>(in.kind)].push_back(s.wall);
            if (in.kind == Variant::After) paints = s.paints;
        }
    Row row{name, {}, {}, paints};
    for (int k = 0; k < 3; ++k) {
        row.cpu[k] = median(cpu[k]);
        row.wall[k] = median(wall[k]);
    }
    return row;
}

void printHeader() {
    std::printf("%-22s %9s %9s %9s %7s   %9s %9s %9s %7s\n", "command", "core", "before", "after", "ratio", "core",
                "before", "after", "ratio");
    const char* stat = useMinimum ? "minimum" : "median";
    std::printf("%-22s %30s (%s)   %30s (%s)\n", "", "CPU ms", stat, "wall ms", stat);
}

// goalMs: the goal of the "after" figure; none when it is 1e9.
void printRow(const Row& r, double goalMs) {
    std::printf("%-22s %9.1f %9.1f %9.1f %6.2fx   %9.1f %9.1f %9.1f %6.2fx  %s%s\n", r.name.c_str(), r.cpu[0] * 1e3,
                r.cpu[1] * 1e3, r.cpu[2] * 1e3, r.cpu[1] / r.cpu[2], r.wall[0] * 1e3, r.wall[1] * 1e3,
                r.wall[2] * 1e3, r.wall[1] / r.wall[2], goalMs >= 1e9 ? "" : r.wall[2] * 1e3 <= goalMs ? "ok" : "OVER",
                r.paints > 0 ? "" : " (no repaint)");
    std::fflush(stdout);
}

struct Shape {
    int rows = 200, cols = 200;
};
constexpr Shape kColumn{200, 1}, kTwoColumns{200, 2}, kRow{1, 200};

struct Command {
    const char* name;  // the control that starts it
    enum { Click, Enter } how = Click;
    const char* before = nullptr;  // clicked untimed first (shows the box of N, computes eigenvalues)
    const char* box = nullptr;     // the box typed into before Enter, and its text
    const char* boxText = nullptr;
    Shape a{}, b{};  // of A and B: 200 x 200 unless the command reads another shape
    const char* emptied = nullptr;  // the area emptied after the click before (what RM fills again)
};

// Every command button of the main window, on 200 x 200 matrices in A and B,
// or 200 values in the shape a command reads (a column, two columns for
// complex numbers, a row of coefficients). Not run: 終了 (cmdEnd) ends the
// program; a button still disabled after its preparation is reported so.
const Command kCommands[] = {
    {"frmMain.cmdGauss"},
    {"frmMain.cmdInverse"},
    {"frmMain.cmdTrans"},
    {"frmMain.txtN", Command::Enter, "frmMain.cmdN", "frmMain.txtN", "5"},
    {"frmMain.cmdN"},
    {"frmMain.cmdClear"},
    {"frmMain.cmdDet"},
    {"frmMain.cmdOrth"},
    {"frmMain.cmdNormal"},
    {"frmMain.cmdFourie"},
    {"frmMain.cmdFInv"},
    {"frmMain.cmdPower"},
    {"frmMain.cmdFluc", Command::Click, nullptr, nullptr, nullptr, kColumn},
    {"frmMain.cmdEigenValue"},
    {"frmMain.cmdEigenVector", Command::Click, "frmMain.cmdEigenValue"},
    {"frmMain.cmdJordanDec", Command::Click, "frmMain.cmdEigenValue"},
    {"frmMain.cmdMean"},
    {"frmMain.cmdVar"},
    {"frmMain.cmdStd"},
    {"frmMain.cmdAEq", Command::Click, nullptr, nullptr, nullptr, kRow},
    {"frmMain.cmdAM"},
    {"frmMain.cmdMA", Command::Click, "frmMain.cmdAM", nullptr, nullptr, {}, {}, "frmMain.rtxtA"},
    {"frmMain.cmdADel"},
    {"frmMain.cmdExch"},
    {"frmMain.cmdProduct"},
    {"frmMain.cmdSum"},
    {"frmMain.cmdDiff"},
    {"frmMain.cmdAXB"},
    {"frmMain.cmdABA"},
    {"frmMain.cmdHermite", Command::Click, nullptr, nullptr, nullptr, kTwoColumns, kTwoColumns},
    {"frmMain.cmdGram"},
    {"frmMain.cmdBM"},
    {"frmMain.cmdMB", Command::Click, "frmMain.cmdBM", nullptr, nullptr, {}, {}, "frmMain.rtxtB"},
    {"frmMain.cmdBDel"},
    {"frmMain.cmdOpenC"},
    {"frmMain.cmdRegLine", Command::Click, nullptr, nullptr, nullptr, kColumn, kColumn},
    {"frmMain.cmdCor"},
    {"frmMain.cmdCov"},
    {"frmMain.cmdCorFunc", Command::Click, nullptr, nullptr, nullptr, kColumn, kColumn},
    {"frmMain.cmdLP"},
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int reps = 7;
    std::string only;
    bool showMessages = false;

    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--messages")) showMessages = true;
        else if (!std::strcmp(argv[i], "--after-only")) afterOnly = true;
        else if (!std::strcmp(argv[i], "--min")) useMinimum = true;
    }

    // A modal window other than the progress dialog is closed at once.
    velmora::testing::ModalWatchdog watchdog([](QWidget*, const QString&) {});

    Instance core(Variant::Core), before(Variant::Before), after(Variant::After);
    Instance* programs[3] = {&core, &before, &after};

    printHeader();
    if (only.empty() || only == "trans1000") {
        const std::string a = matrixText(1000, 1000, 1, false);
        std::printf("# 1000 x 1000 transpose: A is %zu bytes; goal 400 ms\n", a.size());
        for (Instance* in : programs) in->capacity(1001, 1001);
        const Row row = compare(
            "cmdTrans 1000x1000", programs, reps, [&](Instance& in) { in.p->setTextA(a); },
            [](Instance& in) { in.click("frmMain.cmdTrans"); });
        printRow(row, 400);

        // The display of such a result beside the writing of its text: B gets a
        // 1000 x 1000 text (a command's setText, then every event handled),
        // against matText writing that text from the numbers in a store.
        const std::string b = matrixText(1000, 1000, 4, false);
        Store numbers("bench");
        numbers.replace(1000, 1000);
        readMatrixText(b, numbers, core.ws.rowB, core.ws.colB, ReadRule::C, 0, 0);
        std::vector<double> write;
        const Row show = compare(
            "show B 1000x1000", programs, reps,
            [&](Instance& in) {
                in.p->setTextB("");
                if (in.kind == Variant::Core) {
                    const double c0 = cpuSeconds();
                    const std::string text = matText(numbers, 0, 999, 0, 999);
                    write.push_back(cpuSeconds() - c0);
                }
            },
            [&](Instance& in) { in.p->runCommand([&](Program& p, int) { p.setTextB(b); }); });
        printRow(show, 1e9);
        std::printf("# writing that text (matText): %.1f ms CPU; showing it costs %.1fx that before, %.1fx now\n",
                    median(write) * 1e3, show.cpu[1] / median(write), show.cpu[2] / median(write));
    }

    std::printf("# 200 x 200 A and B (%zu bytes each); goal 50 ms\n", matrixText(200, 200, 2, true).size());
    // Room for what the commands write beside A (the inverse's identity block).
    for (Instance* in : programs) in->capacity(401, 401);
    std::size_t shown = after.messages.size();
    for (const Command& c : kCommands) {
        if (!only.empty() && only != c.name && only != std::string(c.name).substr(8)) continue;
        // A: nearly the identity (a determinant near 1, a well-conditioned inverse); B: random.
        const std::string a = matrixText(c.a.rows, c.a.cols, 2, c.a.rows == c.a.cols);
        const std::string b = matrixText(c.b.rows, c.b.cols, 3, false);
        auto prepare = [&](Instance& in) {
            in.p->setTextA(a);
            in.p->setTextB(b);
            if (in.p->loaded("frmC")) in.p->setTextC("");
            if (c.before) in.click(c.before);
            if (c.box) in.p->setText(c.box, c.boxText);
            if (c.emptied) in.p->setText(c.emptied, "");
        };
        if (!c.before || std::strcmp(c.before, "frmMain.cmdN") != 0) {
            prepare(after);
            if (!after.enabled(c.name)) {
                std::printf("%-22s not run: disabled after a click on %s\n", c.name + 8, c.before ? c.before + 8 : "nothing");
                continue;
            }
        }
        const Row row = compare(c.name + 8, programs, reps, prepare, [&](Instance& in) {
            if (c.how == Command::Enter)
                in.enter(c.name);
            else
                in.click(c.name);
        });
        printRow(row, 50);
        if (showMessages && after.messages.size() > shown)
            for (; shown < after.messages.size(); ++shown) std::printf("    message: %s\n", after.messages[shown].c_str());
        shown = after.messages.size();
    }
    std::printf("# messages recorded: core %zu, before %zu, after %zu; modal windows closed: %d\n",
                static_cast<HeadlessDesk*>(core.desk.get())->messages.size(), before.messages.size(), after.messages.size(), watchdog.closed());
    return 0;
}
