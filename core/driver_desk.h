#pragma once
// The whole surface as the program drives it: what handlers use (core/desk.h)
// and what only the program itself does with it: make and destroy forms, read
// and write texts, run a command as one step, show message boxes. The desktop
// application implements it over Qt widgets, velmora-cli over plain strings
// and flags.

#include <string>
#include <string_view>

#include "core/desk.h"
#include "core/errors.h"
#include "core/progress.h"

namespace velmora {

class DriverDesk : public Desk {
public:
    // createForm makes a loaded, hidden form whose controls are as designed
    // and whose texts are empty; it runs no handler.
    virtual void createForm(const std::string& form) = 0;
    virtual void destroyForm(const std::string& form) = 0;
    virtual std::string caption(const std::string& form) const = 0;

    virtual std::string text(const std::string& control) const = 0;
    // A control's text for reading without a copy, where the desk holds it as
    // these very bytes: valid until the text is next set or the form goes.
    // nullptr where the desk holds it otherwise (then text() gives a copy).
    virtual const std::string* heldText(const std::string& /*control*/) const { return nullptr; }
    virtual void setText(const std::string& control, std::string_view text) = 0;
    virtual void setText(const std::string& control, std::string&& text) { setText(control, std::string_view(text)); }
    // A control's text for keeping while a new one is set: a desk that holds
    // plain strings may move it out and leave the control empty.
    virtual std::string takeText(const std::string& control) { return text(control); }
    virtual bool enabled(const std::string& control) const = 0;
    virtual std::string focus() const = 0;
    // The user selects a name in a file list (see Desk::listSelection).
    virtual void setListSelection(const std::string& /*control*/, const std::string& /*name*/) {}

    // One command begins and ends: every text it sets is one step for undo.
    virtual void beginCommand() {}
    virtual void endCommand() {}
    // What watches a command that runs long, asked once as the command begins;
    // control is what started it ("" for none). nullptr: nothing watches.
    virtual ProgressSink* progressSink(const std::string& /*control*/) { return nullptr; }

    // A modal message box with one OK button. details says why it appears,
    // for the record (a log, a session's output), never in the box; "" for none.
    void message(const std::string& text, const std::string& title, Icon icon, const std::string& details = {}) {
        showMessage(text, title, icon, details);
    }

protected:
    virtual void showMessage(const std::string& text, const std::string& title, Icon icon,
                             const std::string& details) = 0;
};

}  // namespace velmora
