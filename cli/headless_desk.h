#pragma once
// The surface of velmora-cli and of the handler tests: texts, flags and
// captions held in memory; a message box is recorded and answered with OK.

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "core/driver_desk.h"
#include "core/layout.h"
#include "graph/graph_view.h"

namespace velmora {

struct MessageRecord {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    std::string details;  // why it appeared, where the program records it; "" for none
};

class HeadlessDesk : public DriverDesk {
public:
    struct ControlState {
        std::string text;
        bool visible = true;
        bool enabled = true;
        // Folder and file lists: the path, the names shown and the selected name.
        std::string path{};
        std::vector<std::string> items{};
        std::string selected{};
    };
    struct FormRecord {
        FormState state = FormState::NotLoaded;
        std::string caption;
        std::map<std::string, ControlState> controls;
    };

    HeadlessDesk();

    FormState formState(const std::string& form) const override;
    void createForm(const std::string& form) override;
    void showForm(const std::string& form) override;
    void destroyForm(const std::string& form) override;
    std::string caption(const std::string& form) const override;
    void setCaption(const std::string& form, const std::string& caption) override;

    std::string text(const std::string& control) const override;
    // The text itself; an empty text for a control that is not there.
    const std::string* heldText(const std::string& control) const override;
    // Moves a control's text out, leaving it empty: the final state of a
    // session, and the text a command keeps for putting back.
    std::string takeText(const std::string& control) override;
    using DriverDesk::setText;
    void setText(const std::string& control, std::string_view text) override;
    void setText(const std::string& control, std::string&& text) override;
    bool visible(const std::string& control) const override;
    void setVisible(const std::string& control, bool on) override;
    bool enabled(const std::string& control) const override;
    void setEnabled(const std::string& control, bool on) override;
    void setFocus(const std::string& control) override;
    std::string focus() const override { return focus_; }

    void quit() override;
    void showHelp() override { ++helpRequests; }
    GraphView* graphView() override;

    // Stops a running command at its next progress poll once *flag is set
    // (velmora-cli sets it on Ctrl+C); nullptr: commands are not watched.
    void watchInterrupt(const volatile std::sig_atomic_t* flag) { interrupt_.flag = flag; }
    ProgressSink* progressSink(const std::string&) override { return interrupt_.flag ? &interrupt_ : nullptr; }

    // Folder and file lists over the real folders (cli/headless_lists.cpp).
    std::string listPath(const std::string& control) const override;
    void setListPath(const std::string& control, const std::string& path) override;
    std::string listSelection(const std::string& control) const override;
    void setListSelection(const std::string& control, const std::string& name) override;
    // The names a folder list (its subfolders) or a file list shows.
    std::vector<std::string> listItems(const std::string& control) const;

    // Whether "form.control" names a control of a loaded form.
    bool exists(const std::string& control) const;
    const FormRecord& form(const std::string& form) const;

    std::vector<MessageRecord> messages;
    bool quitRequested = false;
    int helpRequests = 0;
    // The graph window: its size, the passes drawn so far and the last pass.
    RecordingGraphView graph;

protected:
    void showMessage(const std::string& text, const std::string& title, Icon icon, const std::string& details) override;

private:
    struct Interrupt : ProgressSink {
        const volatile std::sig_atomic_t* flag = nullptr;
        void progress(double, double) override {
            if (*flag) throw CommandCancelled();
        }
    };
    Interrupt interrupt_;
    const ControlState* find(const std::string& control) const;
    ControlState* find(const std::string& control);
    std::map<std::string, FormRecord> forms_;
    std::string focus_;
};

}  // namespace velmora
