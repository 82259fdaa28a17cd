#pragma once
// The desktop's watcher of a long command: after half a second a modal
// progress dialog with the command's name, a bar where the share done is
// known and 中止; while the command polls, the windows keep repainting.

#include <QPointer>
#include <QProgressDialog>
#include <string>

#include "core/progress.h"

namespace velmora {

class QtProgress : public ProgressSink {
public:
    ~QtProgress() override;

    // A command named by the control that started it begins; end closes the dialog.
    void begin(const std::string& control);
    void end();
    // A message box is about to appear: the dialog closes, and no other
    // appears for the rest of the command.
    void closeForMessage();

    void progress(double seconds, double fraction) override;

    // Seconds of work before the dialog appears (half a second).
    void setShowAfter(double seconds) { showAfter_ = seconds; }

    // The dialog while it is shown (tests press its button).
    QProgressDialog* dialog() const { return dialog_; }

    // Whether the watched command is letting the windows handle their events:
    // widget events must not start another command then.
    bool pumping() const { return pumping_; }

private:
    QPointer<QProgressDialog> dialog_;
    std::string name_;
    bool cancelled_ = false;
    bool noDialog_ = false;
    double showAfter_ = 0.5;
    bool pumping_ = false;
};

// The name a control's command is shown with: its caption (in the language of
// the windows) without the access key; the button of a box that runs a command on Enter.
std::string commandName(const std::string& control);

}  // namespace velmora
