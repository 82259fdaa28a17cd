// Progress polls and stopping a command: the poll's reach, a store whose
// replacement is stopped, and the dispatch boundary after a stop.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/layout.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/store.h"
#include "fixture.h"

using namespace velmora;
using velmora::testing::Desktop;

namespace {

struct Recorder : ProgressSink {
    std::vector<double> seconds, fractions;
    bool stop = false;
    void progress(double s, double f) override {
        seconds.push_back(s);
        fractions.push_back(f);
        if (stop) throw CommandCancelled();
    }
};

// Polls for the given time, as a loop with `total` steps would.
void busy(std::chrono::milliseconds time, long long total = -1) {
    const auto end = std::chrono::steady_clock::now() + time;
    for (long long i = 0; std::chrono::steady_clock::now() < end; ++i) {
        if (total < 0)
            progress::poll();
        else
            progress::poll(i % total, total);
    }
}

// Everything a stopped command must leave as it was, besides the texts.
struct State {
    std::vector<int> sizes;
    std::vector<std::string> forms;
    std::vector<std::pair<std::string, std::pair<bool, bool>>> flags;
    bool operator==(const State&) const = default;
};

State state(Desktop& d) {
    State s;
    Workspace& w = d.ws;
    s.sizes = {w.rowA, w.colA, w.rowB, w.colB, w.rowC, w.colC, w.memATate, w.memAYoko, w.memBTate,
               w.memBYoko, w.memCTate, w.memCYoko, w.MatA.xMax(), w.MatA.yMax(), w.MatB.xMax(),
               w.MatB.yMax(), w.MatC.xMax(), w.MatC.yMax()};
    for (const FormDef& f : formDefs()) {
        if (d.desk.formState(f.name) == FormState::NotLoaded) continue;
        s.forms.push_back(f.name);
        for (const ControlDef& c : f.controls) {
            const std::string n = f.name + "." + c.name;
            s.flags.push_back({n, {d.desk.visible(n), d.desk.enabled(n)}});
        }
    }
    return s;
}

}  // namespace

TEST(Progress, PollsReachOnlyTheSinkOfTheirScopeOnTheirThread) {
    Recorder r;
    busy(std::chrono::milliseconds(30));  // no scope: nothing to report to
    {
        progress::Scope scope(&r);
        busy(std::chrono::milliseconds(60));  // no share known yet: -1
        std::thread([] { busy(std::chrono::milliseconds(30)); }).join();
        {
            progress::Scope quiet(nullptr);  // a scope without a sink silences polls
            busy(std::chrono::milliseconds(30));
        }
        busy(std::chrono::milliseconds(50), 4);
    }
    busy(std::chrono::milliseconds(30));
    // Reports come about every 20 ms: from the first and the last busy spell
    // of the scope only, with the time since the scope began.
    ASSERT_GE(r.seconds.size(), 2u);
    ASSERT_LE(r.seconds.size(), 12u);
    EXPECT_EQ(r.fractions.front(), -1);
    const double f = r.fractions.back();
    EXPECT_TRUE(f == 0 || f == 0.25 || f == 0.5 || f == 0.75) << f;
    EXPECT_GE(r.seconds.back(), 0.1);
    for (std::size_t i = 1; i < r.seconds.size(); ++i) EXPECT_GE(r.seconds[i] - r.seconds[i - 1], 0.019);
}

TEST(Progress, AStoppedReplacementLeavesTheStoreAsItWas) {
    Store s("MatT");
    s.replace(9, 4);
    s(9, 4) = 7;
    Recorder r;
    r.stop = true;
    {
        progress::Scope scope(&r);
        progress::tl.lastReport -= std::chrono::seconds(1);  // the first poll reports
        EXPECT_THROW(s.replace(2999, 2999), CommandCancelled);
    }
    EXPECT_EQ(r.seconds.size(), 1u);
    EXPECT_EQ(s.xMax(), 9);
    EXPECT_EQ(s.yMax(), 4);
    EXPECT_EQ(s(9, 4), 7);
}

// velmora-cli's Ctrl+C: the desk stops the command at its next report.
TEST(Progress, AStoppedCommandGetsBackItsTextsSizesAndFlags) {
    Desktop d;
    volatile std::sig_atomic_t flag = 0;
    d.desk.watchInterrupt(&flag);
    const std::string a = "1\t1\r\n0\t1\r\n";
    d.setA(a);
    d.setB("5\r\n");
    d.p.showC("7\r\n");
    d.click("frmMain.cmdN");
    d.p.setText("frmMain.txtN", "5");
    d.enter("frmMain.txtN");
    const std::string fifth = d.B();
    ASSERT_EQ(fifth, " 1\t 5\r\n 0\t 1\r\n");
    d.setB("5\r\n");
    d.click("frmMain.cmdN");
    d.p.setText("frmMain.txtN", "2147483647");  // powers that never repeat: minutes of work
    d.setA(a);
    d.p.setMatA();  // the sizes as a reader leaves them
    d.ws.MatC.replace(200, 200);  // the power makes it n x n
    const State before = state(d);

    flag = 1;
    d.enter("frmMain.txtN");
    EXPECT_TRUE(d.p.lastCancelled());
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.A(), a);
    EXPECT_EQ(d.B(), "5\r\n");
    EXPECT_EQ(d.C(), "7\r\n");
    EXPECT_EQ(d.p.text("frmMain.txtN"), "2147483647");
    EXPECT_TRUE(state(d) == before);

    // A command too short to report is never stopped, even with the flag set.
    d.p.setText("frmMain.txtN", "5");
    d.enter("frmMain.txtN");
    EXPECT_FALSE(d.p.lastCancelled());
    EXPECT_EQ(d.B(), fifth);
    // Without the flag the next command runs as ever.
    flag = 0;
    d.click("frmMain.cmdTrans");
    EXPECT_FALSE(d.p.lastCancelled());
    EXPECT_EQ(d.A(), " 1\t 0\r\n 1\t 1\r\n");
}

namespace {

// A desk that uses Desk's own hand-over and keeping of texts (a copy each),
// as a desk that does not hold plain strings does.
struct CopyingDesk : HeadlessDesk {
    using HeadlessDesk::setText;
    void setText(const std::string& control, std::string&& text) override { DriverDesk::setText(control, std::move(text)); }
    std::string takeText(const std::string& control) override { return DriverDesk::takeText(control); }
};

// A program whose one extra command hands texts over by move (a large one
// twice to the same area, one to a window it loads) and then ends as `end`
// says.
template <class D>
struct MovingCommand {
    Registry registry;
    Workspace ws;
    D desk;
    Program p{ws, desk, registry};
    std::function<void()> end;

    MovingCommand() {
        registerAll(registry);
        p.start("/tmp");
        registry.add({"frmMain.cmdTestMove", Event::Click, [this](Program& prog, int) {
                          prog.setTextB(std::string(300000, 'b'));
                          std::string second(200000, 's');
                          prog.setTextB(std::move(second));
                          prog.setTextC(std::string(100000, 'c'));
                          prog.setText("frmMain.txtN", std::string(50000, 'n'));
                          end();
                      }});
    }
};

template <class D>
void checkMovedTextsComeBack() {
    const std::string oldA(120000, 'A'), oldB(150000, 'B'), oldC(90000, 'C');
    const struct {
        const char* what;
        std::function<void()> end;
        bool kept, cancelled;
        std::string message;
    } cases[] = {
        {"a command error", [] { throw CommandError("失敗"); }, false, false, "失敗"},
        {"an allocation failure", [] { throw std::bad_alloc(); }, false, false, msg::kOutOfMemory},
        {"an access outside a store", [] { throw StoreRangeError("MatA", 9, 9); }, false, false, msg::kStoreTooSmall},
        {"a stop", [] { throw CommandCancelled(); }, false, true, ""},
        {"success", [] {}, true, false, ""},
    };
    for (const auto& c : cases) {
        MovingCommand<D> m;
        m.end = c.end;
        m.p.setTextA(oldA);
        m.p.setTextB(oldB);
        m.p.showC(oldC);
        m.p.setText("frmMain.txtN", "5");
        m.p.dispatch("frmMain.cmdTestMove", Event::Click);
        EXPECT_EQ(m.p.lastCancelled(), c.cancelled) << c.what;
        EXPECT_EQ(m.desk.messages.empty() ? "" : m.desk.messages.back().text, c.message) << c.what;
        EXPECT_TRUE(m.p.textA() == oldA) << c.what;
        EXPECT_TRUE(m.p.textB() == (c.kept ? std::string(200000, 's') : oldB)) << c.what;
        EXPECT_TRUE(m.p.textC() == (c.kept ? std::string(100000, 'c') : oldC)) << c.what;
        EXPECT_TRUE(m.p.text("frmMain.txtN") == (c.kept ? std::string(50000, 'n') : "5")) << c.what;
        // The next command keeps its own texts afresh.
        m.end = [] { throw CommandError("二度目"); };
        m.p.dispatch("frmMain.cmdTestMove", Event::Click);
        EXPECT_TRUE(m.p.textB() == (c.kept ? std::string(200000, 's') : oldB)) << c.what;
        EXPECT_TRUE(m.p.textC() == (c.kept ? std::string(100000, 'c') : oldC)) << c.what;
    }
}

}  // namespace

// Texts a command hands over by move, and the texts they replace (moved out
// of the desk to be kept), come back whole when the command fails or is
// stopped, and stay when it succeeds; on the headless desk and on one that
// copies as Desk does by itself.
TEST(Progress, TextsHandedOverByMoveComeBackWholeAfterAFailureOrAStop) {
    checkMovedTextsComeBack<HeadlessDesk>();
    checkMovedTextsComeBack<CopyingDesk>();
}
