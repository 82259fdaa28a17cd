/*
 * Runs the program's commands against the workspace and the desk. dispatch finds the registry
 * entry for a control and event and hands its handler to runGuarded. runGuarded opens a progress
 * scope and turns the command's exceptions into one message. On failure or cancel it writes back
 * the texts putText saved before their first change; a cancelled command also gets back the Before
 * snapshot. A handler started from inside a command, such as a Change handler run by putText,
 * shares the outer boundary through inCommand_. The matrix readers fill the workspace stores from
 * the A, B and C texts and report through onRead.
 */
#include "core/program.h"

#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/driver_desk.h"
#include "core/layout.h"
#include "core/mattext.h"
#include "core/messages.h"

namespace velmora {

Program::Program(Workspace& workspace, DriverDesk& d, const Registry& r)
    : ws(workspace), desk(d), registry(r), driver_(d) {}

// The workspace starts before frmMain is loaded, so the form's Load handler, run by loadForm
// through dispatch, finds it started; GotFocus is dispatched only once the form is shown.
void Program::start(const std::string& programFolder) {
    ws.startUp(programFolder);
    loadForm("frmMain");
    driver_.showForm("frmMain");
    dispatch("frmMain", Event::GotFocus);
}

// What a command the user stops gets back besides its texts: the matrix sizes,
// the capacities and shapes of the stores, which forms were loaded and the
// visible and enabled flags of their controls.
struct Program::Before {
    // A store's capacity as the command found it; a store with allocated false is left alone by
    // restore.
    struct Shape {
        Store* store;
        int xMax, yMax;
        bool allocated;
    };
    struct Flags {
        std::string control;
        bool visible, enabled;
    };
    // Kept as a pointer because restore is const and receives only the surface.
    Workspace* ws;
    // One entry for each address sizeFields returns, in the same order; the array size and that
    // list must change together.
    int sizes[15];
    std::vector<Shape> shapes;
    std::vector<std::string> notLoaded;
    std::vector<Flags> flags;

    // Both the snapshot and restore use this one list, so index i names the same field in both.
    static std::vector<int*> sizeFields(Workspace& w) {
        return {&w.rowA,     &w.colA,     &w.rowB,     &w.colB,     &w.rowC,
                &w.colC,     &w.pivRow,   &w.pivCol,   &w.memATate, &w.memAYoko,
                &w.memBTate, &w.memBYoko, &w.memCTate, &w.memCYoko, &w.graphCount};
    }

    Before(Workspace& w, const DriverDesk& surface) : ws(&w) {
        const auto fields = sizeFields(w);
        for (std::size_t i = 0; i < fields.size(); ++i) sizes[i] = *fields[i];
        for (Store* st : {&w.MatA, &w.MatB, &w.MatC, &w.vecX, &w.vecY, &w.bairB, &w.bairC, &w.rootTbl})
            shapes.push_back({st, st->xMax(), st->yMax(), st->allocated()});
        // For a form not loaded, only its name is kept, so restore can destroy it if the command
        // loads it. For a loaded form, each control's flags are kept under "form.control"; menus
        // and separators are skipped.
        for (const FormDef& f : formDefs()) {
            if (surface.formState(f.name) == FormState::NotLoaded) {
                notLoaded.push_back(f.name);
                continue;
            }
            for (const ControlDef& c : f.controls) {
                if (c.kind == Kind::Menu || c.kind == Kind::Separator) continue;
                const std::string name = f.name + "." + c.name;
                flags.push_back({name, surface.visible(name), surface.enabled(name)});
            }
        }
    }

    // replace makes zeroed cells, so a store comes back with its old shape but not its old values.
    void restore(DriverDesk& surface) const {
        const auto fields = sizeFields(*ws);
        for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = sizes[i];
        for (const Shape& s : shapes) {
            // Stores never allocated, or whose shape did not change, keep their cells and whatever
            // the command wrote into them.
            if (!s.allocated || (s.store->xMax() == s.xMax && s.store->yMax() == s.yMax)) continue;
            try {
                s.store->replace(s.xMax, s.yMax);
            } catch (const std::exception&) {
                // No room for the old shape: the store keeps the new one, which is usable.
            }
        }
        for (const std::string& form : notLoaded)
            if (surface.formState(form) != FormState::NotLoaded) surface.destroyForm(form);
        for (const Flags& f : flags) {
            const auto dot = f.control.find('.');
            // A form the command unloaded stays unloaded, and its controls are not touched.
            if (surface.formState(f.control.substr(0, dot)) == FormState::NotLoaded) continue;
            if (surface.visible(f.control) != f.visible) surface.setVisible(f.control, f.visible);
            if (surface.enabled(f.control) != f.enabled) surface.setEnabled(f.control, f.enabled);
        }
    }
};

void Program::runGuarded(const Handler& handler, int keyCode, const std::string& control) {
    // An exception from the nested handler passes through to the outer runGuarded, which handles
    // it once.
    if (inCommand_) {  // a handler run from inside another shares its boundary
        handler(*this, keyCode);
        return;
    }
    inCommand_ = true;
    lastCancelled_ = false;
    readSizes_.clear();
    readWarning_.clear();
    saved_.clear();
    // The snapshot is taken before beginCommand and before the handler, so it holds the state as
    // the user left it.
    const Before before(ws, driver_);
    driver_.beginCommand();
    std::string failure, details, title = msg::kTitle;
    Icon icon = Icon::None;
    bool cancelled = false;
    // CommandCancelled, StoreRangeError (an std::out_of_range) and length_error all derive from
    // std::exception. Their catches must come before the last one, or they would be shown as
    // internal faults.
    try {
        // Polls in the handler report to this control's sink. Leaving the try, by return or by
        // exception, puts the previous progress state back.
        progress::Scope watch(driver_.progressSink(control));
        handler(*this, keyCode);
    } catch (const CommandCancelled&) {
        cancelled = true;
    } catch (const CommandError& e) {
        failure = e.what();
        title = e.title();
        icon = e.icon();
    } catch (const StoreRangeError&) {
        failure = msg::kStoreTooSmall;
    } catch (const std::bad_alloc&) {
        failure = msg::kOutOfMemory;
    } catch (const std::length_error&) {
        failure = msg::kOutOfMemory;
    } catch (const std::exception& e) {
        // A fault of the program itself: the user sees the one message, the
        // record keeps what went wrong.
        failure = msg::kInternal;
        details = e.what();
        // typeid's name stands in when what() is empty, so the record is never blank.
        if (details.empty()) details = typeid(e).name();
    }
    if (!failure.empty() || cancelled) {
        // Texts are moved back only into forms still loaded; a form the command unloaded has no
        // control to take them.
        for (auto& [ctl, old] : saved_) {
            auto dot = ctl.find('.');
            if (driver_.formState(ctl.substr(0, dot)) != FormState::NotLoaded) driver_.setText(ctl, std::move(old));
        }
    }
    // A failed command keeps its sizes, store shapes and flags; only a cancelled one gets them
    // back.
    if (cancelled) before.restore(driver_);
    if (keepOriginals_ && failure.empty() && !cancelled)
        for (auto& [ctl, old] : saved_) originals_.try_emplace(ctl, std::move(old));
    saved_.clear();
    driver_.endCommand();
    inCommand_ = false;
    lastCancelled_ = cancelled;
    // The message appears only after the command is closed and inCommand_ is cleared.
    if (!failure.empty()) driver_.message(failure, title, icon, details);
}

bool Program::dispatch(const std::string& control, Event event, int keyCode) {
    const Entry* e = registry.find(control, event);
    if (!e) return false;
    // Set before the handler runs, so lastCommand names the command even when it fails.
    if (e->output != Output::None) lastCommand = control;
    runGuarded(e->handler, keyCode, control);
    return true;
}

void Program::loadForm(const std::string& form) {
    if (loaded(form)) return;
    // The form is created before its Load handler runs, so a text set from that handler finds the
    // form loaded and does not load it again.
    driver_.createForm(form);
    dispatch(form, Event::Load);
}

void Program::showForm(const std::string& form) {
    loadForm(form);
    driver_.showForm(form);
}

void Program::unloadForm(const std::string& form) {
    if (loaded(form)) driver_.destroyForm(form);
}

void Program::closeForm(const std::string& form) {
    if (form == "frmMain")
        driver_.quit();
    else
        unloadForm(form);
}

template <class Text>
void Program::putText(const std::string& control, Text&& t) {
    auto dot = control.find('.');
    loadForm(control.substr(0, dot));
    // Only the first change to a control within one command is saved, so saved_ holds the text
    // from before the command. Outside a command, nothing is saved.
    if (inCommand_) {
        // The entry is made before the old text is taken, so that a failed
        // allocation cannot lose it.
        auto [it, fresh] = saved_.try_emplace(control);
        if (fresh) {
            try {
                it->second = driver_.takeText(control);
            } catch (...) {
                saved_.erase(it);
                throw;
            }
        }
    }
    driver_.setText(control, std::forward<Text>(t));
    // The Change handler runs on every set, even one that leaves the text as it was. Inside a
    // command it runs in the same boundary; outside one, it gets its own.
    if (const Entry* e = registry.find(control, Event::Change)) runGuarded(e->handler, 0, control);
}

void Program::setText(const std::string& control, std::string_view t) { putText(control, t); }

void Program::setText(const std::string& control, std::string&& t) { putText(control, std::move(t)); }

std::string Program::text(const std::string& control) const { return driver_.text(control); }

TextRef Program::textRef(const std::string& control) const {
    // The held pointer is valid only until this control's text is next set.
    if (const std::string* held = driver_.heldText(control)) return TextRef(held);
    return TextRef(driver_.text(control));
}

TextRef Program::originalText(const std::string& control) const {
    // With no original kept for the control, the current text is read instead.
    if (auto it = originals_.find(control); it != originals_.end()) return TextRef(&it->second);
    return textRef(control);
}

std::string Program::takeOriginalText(const std::string& control) {
    // exchange leaves an empty string in the map, so a second take returns empty, not the desk's
    // current text.
    if (auto it = originals_.find(control); it != originals_.end()) return std::exchange(it->second, std::string());
    return driver_.takeText(control);
}

// Reading does not load the C window, unlike setting its text.
std::string Program::textC() const { return loaded("frmC") ? driver_.text("frmC.rtxtC") : std::string(); }

void Program::showC(std::string_view t) {
    showForm("frmC");
    setTextC(t);
}

void Program::setMatA() {
    const bool read = readMatrixText(textRef("frmMain.rtxtA"), ws.MatA, ws.rowA, ws.colA, ReadRule::A, ws.memATate, ws.memAYoko);
    // The status line is updated whether or not the read succeeded.
    noteRead('A', ws.rowA, ws.colA);
    if (!read) message(msg::kEnlargeA);
}

void Program::setMatB() {
    const bool read = readMatrixText(textRef("frmMain.rtxtB"), ws.MatB, ws.rowB, ws.colB, ReadRule::B, ws.memBTate, ws.memBYoko);
    noteRead('B', ws.rowB, ws.colB);
    if (!read) message(msg::kEnlargeB);
}

void Program::noteRead(char matrix, int rows, int cols) {
    if (!onRead) return;
    // Sizes pile up over all reads of one command. Reading A then B gives the A part, the
    // separator, then "B: " with B's rows and columns. The warning is built only for the first
    // joined value the command meets.
    if (!readSizes_.empty()) readSizes_ += msg::kStatusSizesSeparator;
    readSizes_ += std::string(1, matrix) + ": " + std::to_string(rows) + msg::kStatusRows + std::to_string(cols) + msg::kStatusCols;
    JoinedValue v;
    if (readWarning_.empty() && firstJoinedValue(textRef(matrix == 'A' ? "frmMain.rtxtA" : "frmMain.rtxtB"), v)) {
        const char* what = v.what == JoinedValue::What::Blank   ? msg::kCliBlank
                           : v.what == JoinedValue::What::Comma ? msg::kCliComma
                                                                : msg::kCliFullWidth;
        std::string read = numText(textVal(v.text));
        // The read value is shown without the leading space that numText's result may begin with.
        if (!read.empty() && read.front() == ' ') read.erase(0, 1);
        readWarning_ = std::string(msg::kStatusValueHead) + matrix + msg::kStatusValueOf + v.text +
                       msg::kStatusValueHolds + what + msg::kStatusValueRead + read + msg::kStatusValueEnd;
    }
    onRead(readWarning_.empty() ? readSizes_ : readSizes_ + "  " + readWarning_);
}

void Program::setMatC() {
    // With the C window not loaded, an empty TextRef is read; C shows no message and adds nothing
    // to the status line.
    readMatrixText(loaded("frmC") ? textRef("frmC.rtxtC") : TextRef(), ws.MatC, ws.rowC, ws.colC, ReadRule::C, ws.memCTate, ws.memCYoko);
}

void Program::message(const std::string& text, const std::string& title, Icon icon) {
    driver_.message(text, title, icon);
}

}  // namespace velmora
