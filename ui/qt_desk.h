#pragma once
// The desktop surface: real Qt windows built from the form layout tables,
// their widgets wired to the handler registry.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "core/driver_desk.h"
#include "core/language.h"
#include "core/layout.h"
#include "ui/form_host.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"

class QAction;

namespace velmora {

class Program;

class FormWindow;

class QtDesk : public DriverDesk, public FormHost {
public:
    QtDesk();
    ~QtDesk() override;

    // The program whose handlers the widgets run; set before the first form is created.
    void attach(Program* program) { program_ = program; }
    Program* program() const override { return program_; }
    void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
    void setQuestionPresenter(QuestionPresenter presenter) { questionPresenter_ = std::move(presenter); }
    bool ask(const std::string& question, const std::string& title) override;
    // The language the windows show (Japanese unless the user chose English);
    // the help window opens the document of this language.
    Language language() const;
    // What showHelp opens; the help window is installed by the application.
    void setHelpOpener(std::function<void()> opener) { helpOpener_ = std::move(opener); }

    FormState formState(const std::string& form) const override;
    void createForm(const std::string& form) override;
    void showForm(const std::string& form) override;
    void destroyForm(const std::string& form) override;
    std::string caption(const std::string& form) const override;
    void setCaption(const std::string& form, const std::string& caption) override;
    void centre(const std::string& form) override;

    std::string text(const std::string& control) const override;
    using DriverDesk::setText;
    void setText(const std::string& control, std::string_view text) override;
    bool visible(const std::string& control) const override;
    void setVisible(const std::string& control, bool on) override;
    bool enabled(const std::string& control) const override;
    void setEnabled(const std::string& control, bool on) override;
    void setFocus(const std::string& control) override;
    std::string focus() const override;

    // While on, a message box with the same text as the last one shown is not shown again.
    void holdRepeatedMessage(bool on) override { holdRepeated_ = on; }
    bool commandRunning() const override { return progress_.pumping(); }

    void beginCommand() override;
    void endCommand() override;
    ProgressSink* progressSink(const std::string& control) override;
    // The progress dialog of the running command, if it is shown.
    QProgressDialog* progressDialog() const { return progress_.dialog(); }
    // Seconds a command runs before its progress dialog appears (0.5).
    void setProgressDelay(double seconds) { progress_.setShowAfter(seconds); }
    void quit() override;
    void showHelp() override;
    GraphView* graphView() override;
    // Folder and file lists.
    std::string listPath(const std::string& control) const override;
    void setListPath(const std::string& control, const std::string& path) override;
    std::string listSelection(const std::string& control) const override;
    void setListSelection(const std::string& control, const std::string& name) override;

    // The window of a loaded form, or nullptr.
    FormWindow* window(const std::string& form) const;
    // The widget (or menu action) of a control of a loaded form.
    QObject* control(const std::string& control) const;

protected:
    // Shows the box through the presenter; details go to the log.
    void showMessage(const std::string& text, const std::string& title, Icon icon, const std::string& details) override;

private:
    // Moves a secondary window, when first shown, to where it opens beside the main window.
    void placeForm(FormWindow* w);
    // Keeps a shown window's place (and size) for the next run.
    void rememberForm(FormWindow* w);

    Program* program_ = nullptr;
    std::map<std::string, QPointer<FormWindow>> windows_;
    MessagePresenter presenter_;
    QuestionPresenter questionPresenter_;
    std::function<void()> helpOpener_;
    bool holdRepeated_ = false;
    std::string lastMessage_;
    unsigned group_ = 0;      // the running command's undo group, 0 between commands
    unsigned lastGroup_ = 0;
    QtProgress progress_;
};

}  // namespace velmora
