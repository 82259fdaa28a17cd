#pragma once
// The surface the handlers work through: forms, control flags, the focus, the
// graph surface, folder and file lists. Texts and message boxes go through the
// program (core/program.h), which keeps them for putting back. Controls are
// named "form.control". What only the program itself needs is core/driver_desk.h.

#include <string>

namespace velmora {

class GraphView;  // graph/graph_view.h

enum class FormState { NotLoaded, Hidden, Shown };

class Desk {
public:
    virtual ~Desk() = default;

    // Forms.
    virtual FormState formState(const std::string& form) const = 0;
    virtual void showForm(const std::string& form) = 0;
    virtual void setCaption(const std::string& form, const std::string& caption) = 0;
    // Centres a loaded form on the screen.
    virtual void centre(const std::string& /*form*/) {}

    // Controls of loaded forms.
    virtual bool visible(const std::string& control) const = 0;
    virtual void setVisible(const std::string& control, bool on) = 0;
    virtual void setEnabled(const std::string& control, bool on) = 0;
    virtual void setFocus(const std::string& control) = 0;

    // A modal question with the answers はい and いいえ, いいえ the default;
    // true for はい. A desk without a user to ask answers はい.
    virtual bool ask(const std::string& /*question*/, const std::string& /*title*/) { return true; }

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
};

}  // namespace velmora
