#pragma once
// Watches for modal windows nobody asked for. A modal dialog runs its own event
// loop until someone closes it; offscreen nobody will, and the run would hang.
// Every 50 ms the watchdog looks at the active modal window: one of a kind the
// run expects (the progress dialog of a long command, or a kind allowed with
// allow()) is left alone; any other is reported and closed, so the code that
// opened it carries on. The GUI tests report it as a failure of the running
// test, the GUI benchmark counts it.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace velmora::testing {

class ModalWatchdog {
public:
    // modal: the window about to be closed; what: its class, title and text.
    using Report = std::function<void(QWidget* modal, const QString& what)>;

    explicit ModalWatchdog(Report report, int intervalMs = 50) : report_(std::move(report)) {
        allow<QProgressDialog>();
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(intervalMs);
    }
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

    // Modal windows of this class are expected: whoever opened them closes them.
    template <class W>
    void allow() {
        allowed_.push_back([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; });
    }
    // Unexpected modal windows closed so far.
    int closed() const { return closed_; }

    // Class, title and (for a message box) text of a window, for a report.
    static QString describe(QWidget* w) {
        QString what = QString::fromLatin1(w->metaObject()->className());
        if (!w->windowTitle().isEmpty()) what += QStringLiteral(" \"%1\"").arg(w->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(w)) what += QStringLiteral(": %1").arg(box->text());
        return what;
    }

    // One look now (the timer does this every interval).
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        for (const auto& expected : allowed_)
            if (expected(modal)) return;
        ++closed_;
        const QPointer<QWidget> guard(modal);
        report_(modal, describe(modal));
        if (!guard) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();  // ends its exec()
        else
            modal->close();
    }

private:
    Report report_;
    std::vector<std::function<bool(QWidget*)>> allowed_;
    QTimer timer_;
    int closed_ = 0;
};

}  // namespace velmora::testing
