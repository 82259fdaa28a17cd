/*
 * Handlers for the main window and the C window, each taking the Program and a key code, and the
 * two functions that enter them in the Registry. Most handlers only move texts, either between the
 * A, B and C text boxes and the workspace's single memory text or by emptying them. Others show,
 * hide or focus controls. The homotopy key handler is the one that reads matrices (through setMatC
 * and setMatB) and writes a computed text into A.
 */
#include "core/windows.h"

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"

namespace velmora {

// Shared by the two close clicks and clearClick, so every path hides the label, the arrow and the
// box together.
void hideExponentBox(Program& p) {
    p.desk.setVisible("frmMain.lblN", false);
    p.desk.setVisible("frmMain.picArrow", false);
    p.desk.setVisible("frmMain.txtN", false);
}

namespace {

constexpr const char* kA = "frmMain.rtxtA";
constexpr const char* kB = "frmMain.rtxtB";

// A click on the label or the arrow of the exponent box closes it and puts the focus back in the A
// text.
void closeExponentBoxClick(Program& p, int) {
    hideExponentBox(p);
    p.desk.setFocus(kA);
}

void quitClick(Program& p, int) { p.desk.quit(); }

// tB + (1 - t)C into the A text.
void homotopyKeyDown(Program& p, int key) {
    // Every key but Enter returns at once and leaves the workspace and the texts as they were.
    if (key != kEnterKey) return;
    Workspace& ws = p.ws;
    // C and B are read into MatC and MatB, with their sizes in rowC/colC and rowB/colB. The blend
    // works cell by cell, so the two shapes must match.
    p.setMatC();
    p.setMatB();
    if (ws.rowC != ws.rowB || ws.colC != ws.colB) {
        p.message(msg::kShapeBC);
        return;
    }
    const double t = textVal(p.text("frmC.txtT"));
    std::string out;
    // Rows i run down and columns j run across, with cells addressed in the store as (column,
    // row). Cells of a row are tab-separated and each row ends in \r\n. Example: t = 0.25, B cell
    // 4 and C cell 8 give 1 + 6 = 7.
    for (int i = 0; i < ws.rowC; ++i) {
        for (int j = 0; j < ws.colC; ++j) {
            if (j > 0) out.push_back('\t');
            const double a = t * ws.MatB(j, i);
            const double b = (1 - t) * ws.MatC(j, i);
            appendNumText(out, a + b);
        }
        out += "\r\n";
    }
    p.setTextA("");
    p.setTextA(out);
}

void mainLoad(Program& p, int) { p.desk.centre("frmMain"); }

void mainGotFocus(Program& p, int) {
    p.desk.setCaption("frmMain", p.ws.mainCaption);
    p.desk.setFocus(kA);
}

// The memory register: M stores a text, RM writes it back.
void memoryFromAClick(Program& p, int) { p.ws.memText = p.textA(); }
void aFromMemoryClick(Program& p, int) { p.setTextA(p.ws.memText); }
void memoryFromBClick(Program& p, int) { p.ws.memText = p.textB(); }
void bFromMemoryClick(Program& p, int) { p.setTextB(p.ws.memText); }
void memoryFromCClick(Program& p, int) { p.ws.memText = p.textC(); }
void cFromMemoryClick(Program& p, int) { p.setTextC(p.ws.memText); }

void exchClick(Program& p, int) {
    // Both texts are copied before either is written, so the second write does not pick up the
    // text just written.
    std::string a = p.textA();
    std::string b = p.textB();
    p.setTextA(b);
    p.setTextB(a);
}

void aDelClick(Program& p, int) {
    // Erasing A also disables the eigenvector button, as clearClick does.
    p.desk.setEnabled("frmMain.cmdEigenVector", false);
    p.setTextA("");
    p.desk.setFocus(kA);
}

void bDelClick(Program& p, int) {
    p.setTextB("");
    p.desk.setFocus(kB);
}

void clearClick(Program& p, int) {
    p.setTextA("");
    p.setTextB("");
    p.setTextC("");
    p.setText("frmMain.txtN", "");
    hideExponentBox(p);
    p.desk.setEnabled("frmMain.cmdEigenVector", false);
    p.desk.setCaption("frmMain", p.ws.mainCaption);
    p.desk.setFocus(kA);
}

// Shows the exponent box of the matrix power, emptied, with the focus in it.
void nClick(Program& p, int) {
    p.setText("frmMain.txtN", "");
    p.desk.setVisible("frmMain.lblN", true);
    p.desk.setVisible("frmMain.picArrow", true);
    p.desk.setVisible("frmMain.txtN", true);
    p.desk.setFocus("frmMain.txtN");
}

// Linear programming reads A and B and computes nothing.
void lpClick(Program& p, int) {
    p.setMatA();
    p.setMatB();
}

void openCClick(Program& p, int) { p.showForm("frmC"); }

// Each load of the C window starts with an empty C text, so closing it with closeCClick discards
// what C held.
void cLoad(Program& p, int) { p.setTextC(""); }

void closeCClick(Program& p, int) { p.unloadForm("frmC"); }

// Shows or hides the box of t.
void homotopyClick(Program& p, int) {
    // The visibility of the t label decides the branch, and the label and the box always change
    // together. The focus moves into the box only when it appears.
    if (p.desk.visible("frmC.lblT")) {
        p.desk.setVisible("frmC.lblT", false);
        p.desk.setVisible("frmC.txtT", false);
    } else {
        p.desk.setVisible("frmC.lblT", true);
        p.desk.setVisible("frmC.txtT", true);
        p.desk.setFocus("frmC.txtT");
    }
}

}  // namespace

// Each entry names the control, its event and its handler, then optionally command names, an
// output target and a help line. mnuFileEnd reuses quitClick without any of these.
void registerMainWindow(Registry& r) {
    r.add({"frmMain", Event::Load, mainLoad});
    r.add({"frmMain", Event::GotFocus, mainGotFocus});
    r.add({"frmMain.cmdEnd", Event::Click, quitClick, {"quit"}, Output::None, "終了: プログラムを終わる"});
    r.add({"frmMain.mnuFileEnd", Event::Click, quitClick});
    r.add({"frmMain.cmdAM", Event::Click, memoryFromAClick, {}, Output::None, "M: A のテキストを記憶する"});
    r.add({"frmMain.cmdMA", Event::Click, aFromMemoryClick, {}, Output::None, "RM: 記憶したテキストを A に書く"});
    r.add({"frmMain.cmdBM", Event::Click, memoryFromBClick, {}, Output::None, "M: B のテキストを記憶する"});
    r.add({"frmMain.cmdMB", Event::Click, bFromMemoryClick, {}, Output::None, "RM: 記憶したテキストを B に書く"});
    r.add({"frmMain.cmdExch", Event::Click, exchClick, {"exch", "swap"}, Output::A,
           "↓↑: A と B のテキストを入れ替える"});
    r.add({"frmMain.cmdADel", Event::Click, aDelClick, {}, Output::None, "A 消去: A のテキストを消す"});
    r.add({"frmMain.cmdBDel", Event::Click, bDelClick, {}, Output::None, "B 消去: B のテキストを消す"});
    r.add({"frmMain.cmdClear", Event::Click, clearClick, {}, Output::None, "全消去: A, B, C のテキストと N を消す"});
    r.add({"frmMain.cmdN", Event::Click, nClick, {}, Output::None,
           "行列の N 乗: N を入力する欄を出す (Enter で A の N 乗を B に書く)"});
    r.add({"frmMain.lblN", Event::Click, closeExponentBoxClick});
    r.add({"frmMain.picArrow", Event::Click, closeExponentBoxClick});
    r.add({"frmMain.cmdLP", Event::Click, lpClick, {"lp"}, Output::None, "線形計画法: A と B を読むだけ"});
    r.add({"frmMain.cmdOpenC", Event::Click, openCClick, {}, Output::None, "Cを開く: 行列 C のウィンドウを開く"});
}

void registerCWindow(Registry& r) {
    r.add({"frmC", Event::Load, cLoad});
    r.add({"frmC.cmdCM", Event::Click, memoryFromCClick, {}, Output::None, "M: C のテキストを記憶する"});
    r.add({"frmC.cmdMC", Event::Click, cFromMemoryClick, {}, Output::None, "RM: 記憶したテキストを C に書く"});
    r.add({"frmC.cmdClose", Event::Click, closeCClick, {}, Output::None,
           "閉じる: C のウィンドウを閉じる (C のテキストは消える)"});
    r.add({"frmC.cmdHomotopy", Event::Click, homotopyClick, {}, Output::None,
           "A=tB+(1-t)C: t を入力する欄を出す・隠す (Enter で tB+(1-t)C を A に書く)"});
    r.add({"frmC.txtT", Event::KeyDown, homotopyKeyDown, {"homotopy"}, Output::A,
           "A=tB+(1-t)C: t (-t) で B と C を混ぜて A に書く"});
}

}  // namespace velmora
