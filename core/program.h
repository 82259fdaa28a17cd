#pragma once
// One run of the program: the workspace, the surface it is shown on and the
// handler registry. Handlers receive it and work through it; the program
// drives the whole surface (core/driver_desk.h), handlers see their part of it.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/desk.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/registry.h"
#include "core/workspace.h"

namespace velmora {

class DriverDesk;

// A text for reading: a view of the desk's own bytes where the desk holds
// them (valid until that text is next set), otherwise a copy kept inside.
// Copying or moving a TextRef keeps it valid.
class TextRef {
public:
    TextRef() = default;
    explicit TextRef(const std::string* held) : held_(held) {}
    explicit TextRef(std::string copy) : copy_(std::move(copy)) {}
    std::string_view view() const { return held_ ? std::string_view(*held_) : std::string_view(copy_); }
    operator std::string_view() const { return view(); }

private:
    const std::string* held_ = nullptr;
    std::string copy_;
};

class Program {
public:
    Program(Workspace& workspace, DriverDesk& desk, const Registry& registry);

    Workspace& ws;
    Desk& desk;
    const Registry& registry;
    // The control of the last command run that writes a result text (its
    // registry entry names an output), for the report windows.
    std::string lastCommand;

    // Start-up: the workspace, then the main window loaded, centred and shown.
    void start(const std::string& programFolder);

    // Runs the handler wired to control and event, if any, inside the error
    // boundary: a CommandError, an access outside a store or an allocation
    // failure stops the command with one message, and every text it changed is
    // put back. A command the user stops (CommandCancelled from a progress
    // poll) shows no message and also gets back the store capacities, the
    // matrix sizes and the control flags it began with. Returns false when
    // nothing is wired there.
    bool dispatch(const std::string& control, Event event, int keyCode = 0);

    // Runs a handler that no control is wired to (a file dropped on a window)
    // inside the same boundary as dispatch.
    void runCommand(const Handler& handler) { runGuarded(handler, 0, {}); }

    // Forms: load runs the form's load handler once; show loads first.
    void loadForm(const std::string& form);
    void showForm(const std::string& form);
    void unloadForm(const std::string& form);
    // The window's own close box: the main window ends the program, any other
    // window is unloaded.
    void closeForm(const std::string& form);
    bool loaded(const std::string& form) const { return desk.formState(form) != FormState::NotLoaded; }

    // Texts. Setting a text of a form that is not loaded loads it first
    // (hidden). Setting a box with a Change handler runs that handler.
    // A text given as std::string&& is handed over without a copy where the
    // desk can take it.
    std::string text(const std::string& control) const;
    void setText(const std::string& control, std::string_view text);
    void setText(const std::string& control, std::string&& text);
    void setText(const std::string& control, const char* text) { setText(control, std::string_view(text)); }

    // A text for reading without a copy where the desk allows (see TextRef).
    TextRef textRef(const std::string& control) const;

    std::string textA() const { return text("frmMain.rtxtA"); }
    std::string textB() const { return text("frmMain.rtxtB"); }
    std::string textC() const;  // empty when the C window is not loaded
    void setTextA(std::string_view t) { setText("frmMain.rtxtA", t); }
    void setTextB(std::string_view t) { setText("frmMain.rtxtB", t); }
    void setTextC(std::string_view t) { setText("frmC.rtxtC", t); }
    void setTextA(std::string&& t) { setText("frmMain.rtxtA", std::move(t)); }
    void setTextB(std::string&& t) { setText("frmMain.rtxtB", std::move(t)); }
    void setTextC(std::string&& t) { setText("frmC.rtxtC", std::move(t)); }
    void setTextA(const char* t) { setTextA(std::string_view(t)); }
    void setTextB(const char* t) { setTextB(std::string_view(t)); }
    void setTextC(const char* t) { setTextC(std::string_view(t)); }
    // Loads and shows the C window, then sets its text.
    void showC(std::string_view t);

    // The desktop's status line: after every read of the A or B text, the
    // sizes the reads of the running command found and a warning for the
    // first value the reader joined or stopped at. Unset, nothing is done.
    std::function<void(const std::string& status)> onRead;

    // The matrix text readers; A and B show their capacity message.
    void setMatA();
    void setMatB();
    void setMatC();

    void message(const std::string& text, const std::string& title = msg::kTitle, Icon icon = Icon::None);

    // From now on, the texts as they were before the first command that
    // replaced them are kept (a one-command run that may run again, or show
    // what the command began with); off by default, where they would pile up.
    void keepOriginalTexts() { keepOriginals_ = true; }
    // A text as it was when keepOriginalTexts was called, for reading; and
    // the same handed over (the program keeps an empty text in its place).
    TextRef originalText(const std::string& control) const;
    std::string takeOriginalText(const std::string& control);

    // Whether the last command that ran was stopped by the user.
    bool lastCancelled() const { return lastCancelled_; }

private:
    struct Before;  // what a stopped command gets back besides its texts
    void runGuarded(const Handler& handler, int keyCode, const std::string& control);
    template <class Text>
    void putText(const std::string& control, Text&& text);
    void noteRead(char matrix, int rows, int cols);
    DriverDesk& driver_;
    std::string readSizes_, readWarning_;  // the status line of the running command
    bool inCommand_ = false;
    bool keepOriginals_ = false;
    std::map<std::string, std::string> originals_;  // see keepOriginalTexts
    bool lastCancelled_ = false;
    // Texts as they were when the command began, moved out of the desk where it allows.
    std::map<std::string, std::string> saved_;
};

}  // namespace velmora
