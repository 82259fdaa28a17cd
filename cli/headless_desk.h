#pragma once
// The surface of velmora-cli and of the handler tests: texts, flags and
// captions held in memory; a message box is recorded and answered with OK.

#include <map>
#include <string>
#include <vector>

#include "core/desk.h"
#include "core/layout.h"

namespace velmora {

struct MessageRecord {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
};

class HeadlessDesk : public Desk {
public:
    struct ControlState {
        std::string text;
        bool visible = true;
        bool enabled = true;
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
    void hideForm(const std::string& form) override;
    void destroyForm(const std::string& form) override;
    std::string caption(const std::string& form) const override;
    void setCaption(const std::string& form, const std::string& caption) override;

    std::string text(const std::string& control) const override;
    void setText(const std::string& control, std::string_view text) override;
    bool visible(const std::string& control) const override;
    void setVisible(const std::string& control, bool on) override;
    bool enabled(const std::string& control) const override;
    void setEnabled(const std::string& control, bool on) override;
    void setFocus(const std::string& control) override;
    std::string focus() const override { return focus_; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    void quit() override;
    void showHelp() override { ++helpRequests; }

    // Whether "form.control" names a control of a loaded form.
    bool exists(const std::string& control) const;
    const FormRecord& form(const std::string& form) const;

    std::vector<MessageRecord> messages;
    bool quitRequested = false;
    int helpRequests = 0;

private:
    const ControlState* find(const std::string& control) const;
    ControlState* find(const std::string& control);
    std::map<std::string, FormRecord> forms_;
    std::string focus_;
};

}  // namespace velmora
