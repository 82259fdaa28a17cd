#include "ui/progress_dialog.h"

#include <QApplication>
#include <QProgressDialog>

#include "core/layout.h"
#include "core/messages.h"
#include "ui/translation.h"

namespace velmora {

namespace {

constexpr int kSteps = 1000;        // resolution of the bar

}  // namespace

std::string commandName(const std::string& control) {
    std::string name = control;
    if (name == "frmMain.txtN") name = "frmMain.cmdN";
    if (name == "frmC.txtT") name = "frmC.cmdHomotopy";
    const ControlDef* c = findControl(name);
    if (!c || c->caption.empty()) return msg::kTitle;
    // The caption as the window shows it, in the language of the windows.
    std::string caption = translated(name.substr(0, name.find('.')).c_str(), c->caption).toStdString();
    if (auto open = caption.find("(&"); open != std::string::npos) caption.erase(open);
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" is one '&', "&X" is X
        plain.push_back(caption[i]);
    }
    return plain;
}

QtProgress::~QtProgress() { delete dialog_; }

void QtProgress::begin(const std::string& control) {
    end();
    name_ = commandName(control);
    cancelled_ = false;
    noDialog_ = false;
}

void QtProgress::end() {
    delete dialog_;
    dialog_ = nullptr;
}

void QtProgress::closeForMessage() {
    end();
    noDialog_ = true;
}

void QtProgress::progress(double seconds, double fraction) {
    // From here on events are handled (a modal dialog's setValue handles them
    // too); no widget event may start another command meanwhile.
    struct Pumping {
        explicit Pumping(bool& on) : on_(on) { on_ = true; }
        ~Pumping() { on_ = false; }
        bool& on_;
    } guard(pumping_);
    if (!dialog_ && !noDialog_ && seconds >= showAfter_) {
        auto* d = new QProgressDialog;
        d->setWindowTitle(QString::fromUtf8(msg::kTitle));
        d->setLabelText(localized(msg::kProgressHead) + QString::fromStdString(name_) + localized(msg::kProgressTail));
        d->setCancelButtonText(localized(msg::kProgressCancel));
        d->setWindowModality(Qt::ApplicationModal);
        d->setAutoClose(false);
        d->setAutoReset(false);
        d->setMinimumDuration(0);
        d->setRange(0, kSteps);
        // A window's close box and Escape count as 中止 too.
        QObject::connect(d, &QProgressDialog::canceled, d, [this] { cancelled_ = true; });
        dialog_ = d;
        d->show();
    }
    if (dialog_) {
        if (fraction < 0) {
            dialog_->setRange(0, 0);  // a moving bar: the amount of work is not known
        } else {
            dialog_->setRange(0, kSteps);
            dialog_->setValue(static_cast<int>(fraction * kSteps));
        }
    }
    // Repaint; the user's input only reaches the dialog, which is modal.
    QApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (cancelled_) throw CommandCancelled();
}

}  // namespace velmora
