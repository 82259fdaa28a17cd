// Long commands on the desktop: the progress dialog, 中止 and what a stopped
// command leaves behind.

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <algorithm>
#include <string>

#include "core/layout.h"
#include "core/progress.h"
#include "gui_fixture.h"

using velmora::testing::GuiTest;
using namespace velmora;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class ProgressTest : public GuiTest {
protected:
    double shownAfter = -1;  // seconds from the start to the dialog

    // Every text, flag, size, capacity and store shape a command could change.
    struct State {
        std::map<std::string, std::string> texts;
        std::map<std::string, std::pair<bool, bool>> flags;
        std::vector<int> sizes;
        bool operator==(const State&) const = default;
    };
    State state() {
        State s;
        for (const FormDef& f : formDefs()) {
            if (desk.formState(f.name) == FormState::NotLoaded) continue;
            for (const ControlDef& c : f.controls) {
                const std::string n = f.name + "." + c.name;
                if (holdsText(c.kind)) s.texts[n] = desk.text(n);
                s.flags[n] = {desk.visible(n), desk.enabled(n)};
            }
        }
        s.sizes = {ws.rowA, ws.colA, ws.rowB, ws.colB, ws.rowC, ws.colC, ws.memATate, ws.memAYoko, ws.memBTate,
                   ws.memBYoko, ws.memCTate, ws.memCYoko, ws.MatA.xMax(), ws.MatA.yMax(), ws.MatB.xMax(),
                   ws.MatB.yMax(), ws.MatC.xMax(), ws.MatC.yMax()};
        return s;
    }

    QPushButton* cancelButton() {
        QProgressDialog* d = desk.progressDialog();
        return d ? d->findChild<QPushButton*>() : nullptr;
    }

    // Calls tick every 10 ms while the test runs a command, until it returns true.
    void whileRunning(std::function<bool()> tick) {
        auto* timer = new QTimer(form("frmMain"));
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, tick] {
            if (tick()) timer->deleteLater();
        });
        timer->start();
    }

    // The power command on a matrix whose powers never repeat, N = 2147483647:
    // minutes of work unless stopped.
    void preparePower(const std::string& n) {
        p.setTextA("1\t1\r\n0\t1\r\n");
        p.setTextB("5\r\n");
        p.showC("7\r\n");
        click("frmMain", "cmdN");
        p.setText("frmMain.txtN", n);
    }
    void pressEnterInN() {
        auto* box = widget<QLineEdit>("frmMain", "txtN");
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Runs a command by its button or by Enter in the exponent box, presses
    // 中止 (presses times; with escape, Escape first) once the dialog shows and
    // the main window has repainted during the command; returns seconds from
    // the press to the end.
    // With stage, 中止 is pressed only in that phase of the command
    // (progress::setStage), after a repaint within it.
    double runAndCancel(const std::function<void()>& start, const std::string& name, int presses = 1,
                        bool escape = false, const char* stage = nullptr) {
        PaintCounter counter;
        form("frmMain")->installEventFilter(&counter);
        int paintsAtShow = -1, paintsInStage = -1, ticks = 0;
        bool repainted = false, pressed = false;
        QElapsedTimer sincePress, sinceStart;
        sinceStart.start();
        whileRunning([&] {
            QProgressDialog* d = desk.progressDialog();
            if (!d || !d->isVisible()) return false;
            if (paintsAtShow < 0) {
                shownAfter = sinceStart.nsecsElapsed() / 1e9;
                EXPECT_EQ(d->labelText(), QString::fromUtf8("「") + QString::fromStdString(name) +
                                              QString::fromUtf8("」を実行しています…"));
                EXPECT_EQ(cancelButton()->text(), QString::fromUtf8("中止"));
                EXPECT_TRUE(d->isModal());
                paintsAtShow = counter.paints;
                if (!stage) {
                    paintsInStage = paintsAtShow;
                    form("frmMain")->update();
                    return false;
                }
            }
            if (stage && (!progress::tl.stage || std::string(progress::tl.stage) != stage)) return false;
            if (paintsInStage < 0) {
                paintsInStage = counter.paints;
                form("frmMain")->update();
                return false;
            }
            repainted = counter.paints > paintsInStage;
            if (!repainted && ++ticks < 100) return false;
            sincePress.start();
            if (escape) QTest::keyClick(d, Qt::Key_Escape);
            for (int i = 0; i < presses; ++i) cancelButton()->click();
            pressed = true;
            return true;
        });
        start();
        const double seconds = sincePress.isValid() ? sincePress.nsecsElapsed() / 1e9 : -1;
        form("frmMain")->removeEventFilter(&counter);
        EXPECT_TRUE(pressed) << "the progress dialog never showed";
        EXPECT_TRUE(repainted) << "the main window did not repaint while the command ran";
        EXPECT_TRUE(p.lastCancelled());
        EXPECT_EQ(desk.progressDialog(), nullptr);
        return seconds;
    }
};

}  // namespace

TEST_F(ProgressTest, AHugePowerIsStoppedAndEverythingIsAsBefore) {
    preparePower("2147483647");
    const State before = state();
    const double seconds = runAndCancel([this] { pressEnterInN(); }, "行列の N 乗");
    std::cout << "power: stopped " << seconds << " s after 中止\n";
    EXPECT_GE(shownAfter, 0.5);  // a command shorter than half a second shows no dialog
    EXPECT_LT(seconds, 1.0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(p.textB(), "5\r\n");
}

TEST_F(ProgressTest, ALargeInverseIsStoppedAndEverythingIsAsBefore) {
    const int n = 1500;
    std::string a;
    a.reserve(static_cast<std::size_t>(n) * n * 2 + 2 * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (j > 0) a.push_back('\t');
            a.push_back(i == j ? '4' : (i * 7 + j * 13) % 3 == 0 ? '1' : '0');
        }
        a += "\r\n";
    }
    // Room for A beside its inverse, as the memory settings would give.
    ws.MatA.replace(2 * n + 1, n + 1);
    ws.memATate = n + 1;
    ws.memAYoko = 2 * n + 1;
    p.setTextA(a);
    p.setTextB("5\r\n");
    p.showC("7\r\n");
    const State before = state();
    desk.setProgressDelay(0.05);  // stop it early in the elimination, however fast that is
    const double seconds = runAndCancel([this] { click("frmMain", "cmdInverse"); }, "逆行列の計算");
    std::cout << "inverse " << n << ": stopped " << seconds << " s after 中止\n";
    EXPECT_LT(seconds, 1.0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(p.textA(), a);
}

// A 1500 x 1500 inverse, A as in the test above (times 1E-12 for the
// recomputation: the threshold refuses it, the check computes it again).
class InversePhases : public ProgressTest {
protected:
    std::string prepare(bool tiny) {
        const int n = 1500;
        std::string a;
        a.reserve(static_cast<std::size_t>(n) * n * 6 + 2 * n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (j > 0) a.push_back('\t');
                const char* v = i == j ? "4" : (i * 7 + j * 13) % 3 == 0 ? "1" : "0";
                a += v;
                if (tiny && v[0] != '0') a += "E-12";
            }
            a += "\r\n";
        }
        ws.MatA.replace(2 * n + 1, n + 1);
        ws.memATate = n + 1;
        ws.memAYoko = 2 * n + 1;
        p.setTextA(a);
        p.setTextB("5\r\n");
        p.showC("7\r\n");
        desk.setProgressDelay(0.05);
        return a;
    }
};

// 中止 in each phase: the specified elimination, the check, the
// recomputation and the formatting of the result text. The window repaints
// within the phase, the command stops soon after the press, and everything is
// as before.
TEST_F(InversePhases, StopsInEveryPhase) {
    const struct {
        const char* stage;
        bool tiny;
    } cases[] = {{"eliminate", false}, {"check", false}, {"recompute", true}, {"format", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::string a = prepare(c.tiny);
        const State before = state();
        const double seconds =
            runAndCancel([this] { click("frmMain", "cmdInverse"); }, "逆行列の計算", 1, false, c.stage);
        std::cout << "inverse 1500, " << c.stage << ": stopped " << seconds << " s after 中止\n";
        EXPECT_LT(seconds, 0.2);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(state() == before);
        EXPECT_EQ(p.textA(), a);
    }
}

// The command's note appears when the progress dialog is gone.
TEST_F(InversePhases, NoProgressDialogBesideAMessageBox) {
    prepare(true);
    std::vector<bool> dialogShown;
    auto sawDialog = std::make_shared<bool>(false);
    desk.setMessagePresenter([&](QWidget*, const std::string& text, const std::string&, Icon) {
        messages.push_back(text);
        dialogShown.push_back(desk.progressDialog() && desk.progressDialog()->isVisible());
    });
    whileRunning([this, sawDialog] {
        *sawDialog = desk.progressDialog() && desk.progressDialog()->isVisible();
        return *sawDialog;
    });
    click("frmMain", "cmdInverse");
    EXPECT_TRUE(*sawDialog);
    EXPECT_EQ(messages, std::vector<std::string>{msg::kCheckScaled});
    EXPECT_EQ(dialogShown, std::vector<bool>{false});
    EXPECT_EQ(desk.progressDialog(), nullptr);
    const std::string b = p.textB();
    EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 1500);
}

TEST_F(ProgressTest, EscapeStopsTheCommandToo) {
    preparePower("2147483647");
    const State before = state();
    runAndCancel([this] { pressEnterInN(); }, "行列の N 乗", 0, true);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(state() == before);
}

TEST_F(ProgressTest, CancelPressedTwiceStopsOnceAndTheNextCommandRuns) {
    preparePower("5");
    pressEnterInN();
    const std::string fifth = p.textB();
    ASSERT_NE(fifth, "5\r\n");
    preparePower("2147483647");
    ws.MatC.replace(200, 200);  // the power makes it 2 x 2
    const State before = state();
    runAndCancel([this] { pressEnterInN(); }, "行列の N 乗", 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(state() == before);
    QApplication::processEvents();
    p.setText("frmMain.txtN", "5");
    pressEnterInN();
    EXPECT_FALSE(p.lastCancelled());
    EXPECT_EQ(p.textB(), fifth);
}

// 中止 pressed as the command ends: after its last poll, or with the click
// still on its way. The command's work stands and no later command is stopped.
TEST_F(ProgressTest, ACommandThatEndsAsCancelIsPressedKeepsItsResult) {
    auto untilShown = [this] {
        while (!desk.progressDialog() || !desk.progressDialog()->isVisible()) progress::poll();
    };
    for (bool posted : {false, true}) {
        p.runCommand([&](Program& prog, int) {
            prog.setTextA(posted ? "2\r\n" : "1\r\n");
            untilShown();
            QPushButton* b = cancelButton();
            ASSERT_NE(b, nullptr);
            if (!posted) {
                b->click();
                return;
            }
            const QPoint at = b->rect().center();
            QApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
            QApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, at, b->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
        QApplication::processEvents();
        EXPECT_FALSE(p.lastCancelled()) << posted;
        EXPECT_EQ(p.textA(), posted ? "2\r\n" : "1\r\n");
        EXPECT_EQ(desk.progressDialog(), nullptr);
    }
    // A watched command that outlives the dialog's delay is not stopped by an old press.
    p.runCommand([&](Program& prog, int) {
        untilShown();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < end) progress::poll();
        prog.setTextA("3\r\n");
    });
    EXPECT_FALSE(p.lastCancelled());
    EXPECT_EQ(p.textA(), "3\r\n");
    EXPECT_TRUE(messages.empty());
}
