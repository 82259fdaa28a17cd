#pragma once
// The surface the handlers work through: texts, flags, forms, message boxes.
// The desktop application implements it over Qt widgets, velmora-cli over
// plain strings and flags. Controls are named "form.control".

#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/progress.h"

namespace velmora {

class GraphView;  // graph/graph_view.h

enum class FormState { NotLoaded, Hidden, Shown };

class Desk {
public:
    virtual ~Desk() = default;

    // Forms. createForm makes a loaded, hidden form whose controls are as
    // designed and whose texts are empty; it runs no handler.
    virtual FormState formState(const std::string& form) const = 0;
    virtual void createForm(const std::string& form) = 0;
    virtual void showForm(const std::string& form) = 0;
    virtual void hideForm(const std::string& form) = 0;
    virtual void destroyForm(const std::string& form) = 0;
    virtual std::string caption(const std::string& form) const = 0;
    virtual void setCaption(const std::string& form, const std::string& caption) = 0;
    // Centres a loaded form on the screen.
    virtual void centre(const std::string& /*form*/) {}

    // Controls of loaded forms.
    virtual std::string text(const std::string& control) const = 0;
    virtual void setText(const std::string& control, std::string_view text) = 0;
    virtual void setText(const std::string& control, std::string&& text) { setText(control, std::string_view(text)); }
    virtual bool visible(const std::string& control) const = 0;
    virtual void setVisible(const std::string& control, bool on) = 0;
    virtual bool enabled(const std::string& control) const = 0;
    virtual void setEnabled(const std::string& control, bool on) = 0;
    virtual void setFocus(const std::string& control) = 0;
    virtual std::string focus() const = 0;

    // One command begins and ends: every text it sets is one step for undo.
    virtual void beginCommand() {}
    virtual void endCommand() {}
    // What watches a command that runs long, asked once as the command begins;
    // control is what started it ("" for none). nullptr: nothing watches.
    virtual ProgressSink* progressSink(const std::string& /*control*/) { return nullptr; }

    // A modal message box with one OK button.
    virtual void message(const std::string& text, const std::string& title, Icon icon) = 0;
    // Ends the program: every window closes.
    virtual void quit() = 0;
    // Opens the program's help document.
    virtual void showHelp() = 0;

    // The drawing surface of the graph window while that window is loaded;
    // nullptr otherwise, and on a desk that draws no graph.
    virtual GraphView* graphView() { return nullptr; }

    // Folder lists and file lists of loaded forms. A folder list's path is a
    // folder; a file list shows the regular files of its path that match its
    // pattern and has at most one selected name ("" for none). Setting a path
    // empties the selection and runs no handler.
    virtual std::string listPath(const std::string& /*control*/) const { return {}; }
    virtual void setListPath(const std::string& /*control*/, const std::string& /*path*/) {}
    virtual std::string listSelection(const std::string& /*control*/) const { return {}; }
    virtual void setListSelection(const std::string& /*control*/, const std::string& /*name*/) {}

    // A control's text for keeping while a new one is set: a desk that holds
    // plain strings may move it out and leave the control empty.
    virtual std::string takeText(const std::string& control) { return text(control); }
};

}  // namespace velmora
