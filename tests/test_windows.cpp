/*
 * Drives the program's windows through the Desktop test double, with clicks, texts and keys sent
 * to handlers by "form.control" names. The checks read form states, captions, focus, visibility,
 * enablement, the texts of A, B and C, and the recorded message boxes. Loops over cases build a
 * new Desktop for each case, so no state carries over between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "cli/session.h"
#include "core/messages.h"
#include "fixture.h"

using namespace velmora;
using velmora::testing::Desktop;
using velmora::testing::DesktopTest;

namespace {
// The exponent box: cmdN shows these three together, and picArrow and cmdClear hide them.
const char* kExponentBox[] = {"frmMain.lblN", "frmMain.picArrow", "frmMain.txtN"};
}

// After start-up only the main window is shown and A has the focus; the eigenvector and Jordan
// buttons are disabled while Inverse is enabled.
TEST_F(DesktopTest, StartUpState) {
    EXPECT_EQ(d.desk.formState("frmMain"), FormState::Shown);
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora");
    EXPECT_EQ(d.desk.focus(), "frmMain.rtxtA");
    for (auto c : kExponentBox) EXPECT_FALSE(d.desk.visible(c));
    EXPECT_FALSE(d.desk.enabled("frmMain.cmdEigenVector"));
    EXPECT_FALSE(d.desk.enabled("frmMain.cmdJordanDec"));
    EXPECT_TRUE(d.desk.enabled("frmMain.cmdInverse"));
}

// One register, ws.memText, backs every M and RM button: storing from A, B or C overwrites it, and
// recalling copies it unchanged, line endings included.
TEST_F(DesktopTest, MemoryRegister) {
    d.setA("x");
    d.click("frmMain.cmdMA");  // RM before any M empties the text
    EXPECT_EQ(d.A(), "");
    d.setA("1\t2\r\n3\t4\r\n");
    d.click("frmMain.cmdAM");
    d.click("frmMain.cmdMB");
    EXPECT_EQ(d.B(), "1\t2\r\n3\t4\r\n");
    d.setB("9");
    d.click("frmMain.cmdBM");
    d.click("frmMain.cmdMA");
    EXPECT_EQ(d.A(), "9");
    EXPECT_EQ(d.ws.memText, "9");
    // the C window shares the one register
    d.click("frmMain.cmdOpenC");
    d.click("frmC.cmdMC");
    EXPECT_EQ(d.C(), "9");
    d.p.setTextC("c text\r\n");
    d.click("frmC.cmdCM");
    d.click("frmMain.cmdMA");
    EXPECT_EQ(d.A(), "c text\r\n");
}

TEST_F(DesktopTest, ExchangeTwiceRestores) {
    d.setA("a");
    d.setB("b\r\n");
    d.click("frmMain.cmdExch");
    EXPECT_EQ(d.A(), "b\r\n");
    EXPECT_EQ(d.B(), "a");
    d.click("frmMain.cmdExch");
    EXPECT_EQ(d.A(), "a");
    EXPECT_EQ(d.B(), "b\r\n");
}

// Each erase empties its own area and focuses it; only erasing A disables the eigenvector button.
TEST_F(DesktopTest, EraseAAndB) {
    d.desk.setEnabled("frmMain.cmdEigenVector", true);
    d.setA("1");
    d.setB("2");
    d.click("frmMain.cmdBDel");
    EXPECT_EQ(d.B(), "");
    EXPECT_EQ(d.desk.focus(), "frmMain.rtxtB");
    EXPECT_TRUE(d.desk.enabled("frmMain.cmdEigenVector"));
    d.click("frmMain.cmdADel");
    EXPECT_EQ(d.A(), "");
    EXPECT_EQ(d.desk.focus(), "frmMain.rtxtA");
    EXPECT_FALSE(d.desk.enabled("frmMain.cmdEigenVector"));
}

// Erase-all empties A, B, C and txtN, hides the exponent box, disables the eigenvector button,
// resets the caption and focuses A; a C window that was never loaded ends up loaded but hidden.
TEST_F(DesktopTest, EraseAllLoadsCHiddenAndResetsEverything) {
    d.setA("1");
    d.setB("2");
    d.click("frmMain.cmdN");
    d.p.setText("frmMain.txtN", "3");
    d.desk.setEnabled("frmMain.cmdEigenVector", true);
    d.desk.setCaption("frmMain", "Velmora: X.mat");
    d.click("frmMain.cmdClear");
    EXPECT_EQ(d.A(), "");
    EXPECT_EQ(d.B(), "");
    EXPECT_EQ(d.desk.formState("frmC"), FormState::Hidden);
    EXPECT_EQ(d.C(), "");
    EXPECT_EQ(d.p.text("frmMain.txtN"), "");
    for (auto c : kExponentBox) EXPECT_FALSE(d.desk.visible(c));
    EXPECT_FALSE(d.desk.enabled("frmMain.cmdEigenVector"));
    EXPECT_EQ(d.desk.caption("frmMain"), "Velmora");
    EXPECT_EQ(d.desk.focus(), "frmMain.rtxtA");
    // a shown C window stays shown, its text emptied
    d.click("frmMain.cmdOpenC");
    d.p.setTextC("5");
    d.click("frmMain.cmdClear");
    EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    EXPECT_EQ(d.C(), "");
}

// picArrow hides the box and returns the focus to A but keeps the typed 7; opening the box again
// with cmdN empties txtN.
TEST_F(DesktopTest, ExponentBoxKeepsNUntilReopened) {
    d.click("frmMain.cmdN");
    for (auto c : kExponentBox) EXPECT_TRUE(d.desk.visible(c));
    EXPECT_EQ(d.desk.focus(), "frmMain.txtN");
    d.p.setText("frmMain.txtN", "7");
    d.click("frmMain.picArrow");
    for (auto c : kExponentBox) EXPECT_FALSE(d.desk.visible(c));
    EXPECT_EQ(d.desk.focus(), "frmMain.rtxtA");
    EXPECT_EQ(d.p.text("frmMain.txtN"), "7");
    d.click("frmMain.cmdN");
    EXPECT_EQ(d.p.text("frmMain.txtN"), "");
    d.click("frmMain.lblN");
    EXPECT_FALSE(d.desk.visible("frmMain.txtN"));
}

// memATate 2 caps A at two rows, so three rows are refused with kEnlargeA and no text changes;
// rowA and colB still read 2, and C is never loaded.
TEST_F(DesktopTest, LinearProgrammingOnlyReads) {
    d.ws.memATate = 2;
    d.setA("1\r\n2\r\n3\r\n");
    d.setB("1\t2");
    d.click("frmMain.cmdLP");
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kEnlargeA});
    EXPECT_EQ(d.A(), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(d.B(), "1\t2");
    EXPECT_EQ(d.ws.rowA, 2);
    EXPECT_EQ(d.ws.colB, 2);
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
}

TEST_F(DesktopTest, QuitEndsEverything) {
    d.click("frmMain.cmdOpenC");
    d.click("frmMain.mnuFileEnd");
    EXPECT_TRUE(d.desk.quitRequested);
    EXPECT_EQ(d.desk.formState("frmMain"), FormState::NotLoaded);
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
}

// Reopening a loaded C keeps its text; closing unloads it, so the next open starts empty.
TEST_F(DesktopTest, OpenAndCloseC) {
    d.click("frmMain.cmdOpenC");
    EXPECT_EQ(d.desk.formState("frmC"), FormState::Shown);
    EXPECT_EQ(d.desk.caption("frmC"), "行列 C");
    d.p.setTextC("1");
    d.click("frmMain.cmdOpenC");  // already loaded: keeps its text
    EXPECT_EQ(d.C(), "1");
    d.click("frmC.cmdClose");
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    d.click("frmMain.cmdOpenC");
    EXPECT_EQ(d.C(), "");  // loaded again: empty
}

// cmdHomotopy toggles lblT and txtT together and focuses txtT when it shows them; the typed t
// survives being hidden.
TEST_F(DesktopTest, HomotopyBoxToggles) {
    d.click("frmMain.cmdOpenC");
    EXPECT_FALSE(d.desk.visible("frmC.txtT"));
    d.click("frmC.cmdHomotopy");
    EXPECT_TRUE(d.desk.visible("frmC.lblT"));
    EXPECT_TRUE(d.desk.visible("frmC.txtT"));
    EXPECT_EQ(d.desk.focus(), "frmC.txtT");
    d.p.setText("frmC.txtT", ".5");
    d.click("frmC.cmdHomotopy");
    EXPECT_FALSE(d.desk.visible("frmC.lblT"));
    EXPECT_FALSE(d.desk.visible("frmC.txtT"));
    d.click("frmC.cmdHomotopy");
    EXPECT_EQ(d.p.text("frmC.txtT"), ".5");
}

namespace {
// One homotopy run: t is the parameter text, b and c are the texts of B and C, and a is the
// expected text of A.
struct HomotopyCase {
    const char* t;
    const char* b;
    const char* c;
    const char* a;
};
}  // namespace

// The cases fit A = (1 − t)·C + t·B cell by cell: t 0.5 with B 2 and C 4 gives 3, and t 2 with B 1
// and C 0 gives (1 − 2)·0 + 2·1 = 2. Non-numeric t such as abc gives C, as t 0 does. Each value is
// written after a space, values are tab-separated, and each row ends in CRLF.
TEST(Homotopy, Cases) {
    const HomotopyCase cases[] = {
        {"0", "1\t2", "3\t4", " 3\t 4\r\n"},
        {"1", "1\t2", "3\t4", " 1\t 2\r\n"},
        {"0.5", "2", "4", " 3\r\n"},
        {"abc", "1\r\n2", "5\r\n6", " 5\r\n 6\r\n"},
        {"2", "1", "0", " 2\r\n"},
        {"1", "", "", ""},
    };
    for (const auto& c : cases) {
        Desktop d;
        d.setA("old");
        d.setB(c.b);
        d.click("frmMain.cmdOpenC");
        d.p.setTextC(c.c);
        d.click("frmC.cmdHomotopy");
        d.p.setText("frmC.txtT", c.t);
        // Enter in txtT runs the computation; B, C and the box stay as they were, and no message
        // appears.
        d.enter("frmC.txtT");
        EXPECT_EQ(d.A(), c.a) << c.t;
        EXPECT_TRUE(d.messages().empty());
        EXPECT_EQ(d.B(), c.b);
        EXPECT_EQ(d.C(), c.c);
        EXPECT_TRUE(d.desk.visible("frmC.txtT"));
    }
}

TEST_F(DesktopTest, HomotopyRefusals) {
    d.setA("keep");
    d.setB("1\t2\t3\r\n4\t5\t6");
    d.click("frmMain.cmdOpenC");
    d.p.setTextC("1\t2\r\n3\t4");
    d.click("frmC.cmdHomotopy");
    d.p.setText("frmC.txtT", "1");
    d.p.dispatch("frmC.txtT", Event::KeyDown, 65);  // not Enter: ignored
    EXPECT_TRUE(d.messages().empty());
    d.enter("frmC.txtT");
    // B is 2 by 3 and C is 2 by 2, so the shapes differ and A is left alone.
    EXPECT_EQ(d.messages(), std::vector<std::string>{msg::kShapeBC});
    EXPECT_EQ(d.A(), "keep");
    // a huge t overflows: refused, nothing written
    d.setB("1\t2\r\n3\t4");
    d.p.setText("frmC.txtT", "1e308");
    d.p.setTextC("-1e308\t0\r\n0\t0");
    // (1 − 1e308)·(−1e308) + 1e308·1 exceeds the largest double, so the result is refused as
    // non-finite.
    d.enter("frmC.txtT");
    EXPECT_EQ(d.lastMessage(), msg::kNonFinite);
    EXPECT_EQ(d.A(), "keep");
}

TEST_F(DesktopTest, CTextBeyondItsStoreIsRefused) {
    // Maxima of 1 leave C's store two columns wide, so a three-column C text is refused with
    // kEnlargeC.
    d.ws.MatC.replace(1, 1);
    d.setA("keep");
    d.setB("1\t2\t3");
    d.click("frmMain.cmdOpenC");
    d.p.setTextC("1\t2\t3");
    d.click("frmC.cmdHomotopy");
    d.p.setText("frmC.txtT", "1");
    d.enter("frmC.txtT");
    EXPECT_EQ(d.lastMessage(), msg::kEnlargeC);
    EXPECT_EQ(d.A(), "keep");
}

TEST_F(DesktopTest, CloseBoxes) {
    d.click("frmMain.cmdOpenC");
    d.p.closeForm("frmC");  // the C window's close box unloads it
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
    EXPECT_FALSE(d.desk.quitRequested);
    d.click("frmMain.cmdOpenC");
    d.p.closeForm("frmMain");  // the main window's close box ends the program
    EXPECT_TRUE(d.desk.quitRequested);
    EXPECT_EQ(d.desk.formState("frmC"), FormState::NotLoaded);
}

// A fault of the program inside a command (an exception no handler expects)
// shows the one internal-error message as before; why it happened is kept in
// the message's details and the session's state, never in the box's text.
// Failures a command expects keep no details. Either way the texts the
// command changed come back.
TEST(ErrorBoundary, InternalErrorRecordsItsReason) {
    // Each case gives a label, a thrower, and the expected box text and details; std::bad_alloc
    // shows kOutOfMemory, and a CommandError shows its own text.
    const struct {
        const char* what;
        std::function<void()> fault;
        std::string text, details;
    } cases[] = {
        {"a logic fault", [] { throw std::logic_error("index 7 of 3"); }, msg::kInternal, "index 7 of 3"},
        {"a call through an empty handler", [] { std::function<void()>()(); }, msg::kInternal,
         std::bad_function_call().what()},
        {"a command error", [] { throw CommandError("失敗"); }, "失敗", ""},
        {"an allocation failure", [] { throw std::bad_alloc(); }, msg::kOutOfMemory, ""},
    };
    for (const auto& c : cases) {
        Desktop d;
        // The handler changes A before throwing, so the later check that A reads "kept" shows the
        // change was undone; capturing c by reference holds because cases outlives every dispatch.
        d.registry.add({"frmMain.cmdTestFault", Event::Click, [&c](Program& p, int) {
                            p.setTextA("changed");
                            c.fault();
                        }});
        d.setA("kept");
        d.p.dispatch("frmMain.cmdTestFault", Event::Click);
        // ASSERT ends this case at once unless exactly one box appeared, before front() is read.
        ASSERT_EQ(d.desk.messages.size(), 1u) << c.what;
        const MessageRecord& m = d.desk.messages.front();
        EXPECT_EQ(m.text, c.text) << c.what;
        EXPECT_EQ(m.title, "Velmora") << c.what;
        EXPECT_EQ(m.icon, Icon::None) << c.what;
        EXPECT_EQ(m.details, c.details) << c.what;
        EXPECT_EQ(d.A(), "kept") << c.what;
        // stateJson reports the same box, with a details key only when the details are non-empty.
        const nlohmann::json box = stateJson(d.p, d.desk)["messages"].at(0);
        EXPECT_EQ(box.at("text"), c.text) << c.what;
        EXPECT_EQ(box.contains("details"), !c.details.empty()) << c.what;
        if (!c.details.empty()) {
            EXPECT_EQ(box.at("details"), c.details) << c.what;
        }
    }
}
