// Memory size dialogs: the row and column capacities of A, B or C, and the
// kilobytes the store takes, following every keystroke. OK replaces the store.

#include <climits>
#include <cmath>
#include <new>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "dialogs/dialogs.h"

namespace velmora {

namespace {

struct MemoryDialog {
    const char* form;
    const char* rowBox;
    const char* colBox;
    const char* sizeLabel;
    int Workspace::*tate;
    int Workspace::*yoko;
    Store Workspace::*store;
};

const MemoryDialog kDialogs[] = {
    {"frmMatA", "frmMatA.txtATate", "frmMatA.txtAYoko", "frmMatA.lblMatASize", &Workspace::memATate,
     &Workspace::memAYoko, &Workspace::MatA},
    {"frmMatB", "frmMatB.txtBTate", "frmMatB.txtBYoko", "frmMatB.lblMatBSize", &Workspace::memBTate,
     &Workspace::memBYoko, &Workspace::MatB},
    {"frmMatC", "frmMatC.txtMatCTate", "frmMatC.txtMatCYoko", "frmMatC.lblMatCSize", &Workspace::memCTate,
     &Workspace::memCYoko, &Workspace::MatC},
};

// A typed whole number: rounded half to even (the default rounding mode).
double wholeNumber(const std::string& text) { return std::nearbyint(textVal(text)); }

bool fitsInt32(double v) { return v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX); }

void load(const MemoryDialog& d, Program& p) {
    const int t = p.ws.*d.tate;
    const int y = p.ws.*d.yoko;
    p.setText(d.rowBox, numText(t));
    p.setText(d.colBox, numText(y));
    p.setText(d.sizeLabel, memorySizeLabel(t, y));
}

// Change of either box: the row value rounded, the column value as typed.
void change(const MemoryDialog& d, Program& p) {
    const double t = wholeNumber(p.text(d.rowBox));
    const double y = textVal(p.text(d.colBox));
    p.setText(d.sizeLabel, fitsInt32(t) ? memorySizeLabel(t, y) : std::string(msg::kMemSizeOutOfRange));
}

// OK: a new, empty store of the typed size, or one message and nothing changed.
void ok(const MemoryDialog& d, Program& p) {
    const double t = wholeNumber(p.text(d.rowBox));
    const double y = wholeNumber(p.text(d.colBox));
    for (auto [value, box] : {std::pair{t, d.rowBox}, std::pair{y, d.colBox}}) {
        if (!(value >= 0) || !fitsInt32(value)) {
            p.desk.setFocus(box);
            throw CommandError(msg::kMemBadSize);
        }
    }
    try {
        (p.ws.*d.store).replace(static_cast<long long>(y), static_cast<long long>(t));
    } catch (const std::bad_alloc&) {
        throw CommandError(msg::kMemNoRoom);
    } catch (const std::length_error&) {
        throw CommandError(msg::kMemNoRoom);
    }
    p.ws.*d.tate = static_cast<int>(t);
    p.ws.*d.yoko = static_cast<int>(y);
    p.unloadForm(d.form);
}

// The menu item: opens the dialog, or only brings it forward when it is open.
void open(const MemoryDialog& d, Program& p) {
    if (p.loaded(d.form)) {
        p.desk.showForm(d.form);
        return;
    }
    p.showForm(d.form);
    p.desk.setFocus(d.rowBox);
}

// The handlers of dialog I of kDialogs.
template <int I> void menuClick(Program& p, int) { open(kDialogs[I], p); }
template <int I> void formLoad(Program& p, int) { load(kDialogs[I], p); }
template <int I> void sizeChange(Program& p, int) { change(kDialogs[I], p); }
template <int I> void okClick(Program& p, int) { ok(kDialogs[I], p); }
template <int I> void cancelClick(Program& p, int) { p.unloadForm(kDialogs[I].form); }

template <int I>
void registerDialog(Registry& r, const char* menu) {
    const MemoryDialog& d = kDialogs[I];
    const std::string form = d.form;
    const std::string matrix(1, form.back());
    r.add({menu, Event::Click, menuClick<I>});
    r.add({form, Event::Load, formLoad<I>});
    r.add({d.rowBox, Event::Change, sizeChange<I>});
    r.add({d.colBox, Event::Change, sizeChange<I>});
    r.add({form + ".cmdOK", Event::Click, okClick<I>, {}, Output::None,
           "OK: 行列 " + matrix + " の記憶領域をこの大きさで作り直す (入っていた値は消える)"});
    r.add({form + ".cmdCancel", Event::Click, cancelClick<I>, {}, Output::None, "Cancel: 何も変えずに閉じる (Esc)"});
}

}  // namespace

std::string memorySizeLabel(double rows, double cols) {
    const double kb = std::floor(rows * cols * 8 / 1000);
    if (!std::isfinite(kb)) return msg::kMemSizeOutOfRange;
    return numText(kb) + "KB";
}

void registerMemoryDialogs(Registry& r) {
    registerDialog<0>(r, "frmMain.mnuA");
    registerDialog<1>(r, "frmMain.mnuB");
    registerDialog<2>(r, "frmMain.mnuC");
}

}  // namespace velmora
