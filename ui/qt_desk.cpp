/*
 * Carries out the program's requests on Qt windows: form names map to top-level FormWindows, and
 * "form.control" names map to their widgets or actions, whose texts, visibility, enabled state,
 * focus and file lists it reads and sets. createForm builds a window once, showForm places it
 * through placeForm the first time it is shown, and destroyForm, quit and the destructor store
 * window places before the windows go. beginCommand and endCommand bracket a command: the group
 * number they keep makes the command's text replacements one undo step, and the progress dialog
 * closes at the end. Messages and questions go through replaceable presenters, parented to the
 * active window or else the main one.
 */
#include "ui/qt_desk.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/program.h"
#include "ui/file_lists.h"
#include "ui/form_window.h"
#include "ui/graph_window.h"
#include "ui/help_window.h"
#include "ui/matrix_text_edit.h"
#include "ui/placement.h"
#include "ui/report_window.h"
#include "ui/task_bar.h"
#include "ui/translation.h"
#include "ui/widget_support.h"

namespace velmora {

namespace {

// Everything before the first dot is the form and the rest is the control: "frmMain.txtN" gives
// frmMain and txtN. A name without a dot gives an empty control name.
std::pair<std::string, std::string> split(const std::string& control) {
    auto dot = control.find('.');
    if (dot == std::string::npos) return {control, {}};
    return {control.substr(0, dot), control.substr(dot + 1)};
}

// A click anywhere in the main window brings it to the front, above the
// secondary windows, whatever the window manager's own click policy.
class RaiseOnClick : public QObject {
public:
    // Parented to the window, so it is deleted with it.
    explicit RaiseOnClick(QWidget* window) : QObject(window), window_(window) {}

protected:
    // Installed on the application, so it sees every press in every window; it never consumes the
    // event, and it leaves the stacking alone while a modal widget is active.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_ && !QApplication::activeModalWidget()) {
            window_->raise();
            if (!window_->isActiveWindow()) window_->activateWindow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

// Assistive technology sees the program's windows as frames and its dialogs as dialogs.
QAccessibleInterface* windowRoles(const QString&, QObject* object) {
    // nullptr leaves the object to Qt's default accessible interface.
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (!w->isWindow()) return nullptr;
    if (auto* f = qobject_cast<FormWindow*>(w))
        return new QAccessibleWidget(w, f->isDialogForm() ? QAccessible::Dialog : QAccessible::Window);
    if (qobject_cast<ReportWindow*>(w) || qobject_cast<HelpWindow*>(w)) return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

}  // namespace

bool QtDesk::ask(const std::string& question, const std::string& title) {
    QWidget* parent = QApplication::activeWindow();
    if (!parent) parent = window("frmMain");
    // Without a presenter the answer is no.
    return questionPresenter_ && questionPresenter_(parent, question, title);
}

QtDesk::QtDesk() {
    // The static makes the factory installation happen once per process, however many desks are
    // made.
    static const bool rolesInstalled = [] {
        QAccessible::installFactory(windowRoles);
        return true;
    }();
    (void)rolesInstalled;
    // True only when the clicked button is the one named "yes"; いいえ, Escape and closing the box
    // all give false.
    questionPresenter_ = [](QWidget* parent, const std::string& question, const std::string& title) {
        std::unique_ptr<QMessageBox> box(makeQuestionBox(parent, question, title));
        box->exec();
        return box->clickedButton() == box->findChild<QAbstractButton*>("yes");
    };
    presenter_ = [](QWidget* parent, const std::string& text, const std::string& title, Icon icon) {
        // The unique_ptr deletes the box once exec returns.
        std::unique_ptr<QMessageBox> box(makeMessageBox(parent, text, title, icon));
        box->exec();
    };
}

QtDesk::~QtDesk() {
    // Every place is stored before any window is deleted; a pointer already cleared is skipped
    // when deleting.
    for (auto& [name, w] : windows_) rememberForm(w);
    for (auto& [name, w] : windows_)
        if (w) delete w.data();
}

// nullptr for a form never created or already destroyed.
FormWindow* QtDesk::window(const std::string& form) const {
    auto it = windows_.find(form);
    return it == windows_.end() ? nullptr : it->second.data();
}

QObject* QtDesk::control(const std::string& control) const {
    auto [form, name] = split(control);
    FormWindow* w = window(form);
    return w ? w->control(name) : nullptr;
}

FormState QtDesk::formState(const std::string& form) const {
    FormWindow* w = window(form);
    if (!w) return FormState::NotLoaded;
    return w->isVisible() ? FormState::Shown : FormState::Hidden;
}

void QtDesk::createForm(const std::string& form) {
    // Creating an existing form or an unknown form name does nothing.
    if (window(form)) return;
    const FormDef* def = findForm(form);
    if (!def) return;
    // Every window is a top-level window of its own, with no owner: a window
    // manager keeps an owned (transient) window above its owner, and then the
    // C window or the graph would hide the main window for good.
    auto* w = new FormWindow(*def, *this);
    // Stored before centre is called, since centre finds the window by its name.
    windows_[form] = w;
    if (form == "frmMain") qApp->installEventFilter(new RaiseOnClick(w));
    // Other forms go to their layout position, or are centred when they have none; the main window
    // is placed by neither branch here.
    if (form != "frmMain" && (def->left != 0 || def->top != 0))
        w->move(twipsToPixels(def->left), twipsToPixels(def->top));
    else if (form != "frmMain")
        centre(form);
}

void QtDesk::placeForm(FormWindow* w) {
    FormWindow* main = window("frmMain");
    // Each window is placed at most once. The property is set even when the main window is hidden,
    // so such a window keeps its layout position on later shows too.
    if (!main || w == main || w->property("placed").toBool()) return;
    w->setProperty("placed", true);
    if (!main->isVisible()) return;  // the layout table's place, as created
    const FormDef& def = w->def();
    std::optional<QPoint> preferred;
    if (def.left != 0 || def.top != 0) {
        // The layout tables place the windows on a screen of 1024 x 768 pixels (15360 x 11520
        // twips), on which the main window stands centred: the same offset from the main window.
        const FormDef& m = main->def();
        // Example: a main window of 9600x7200 twips stands at 2880, 2160 on the table's screen, so
        // a form at 12000, 3000 wants to sit 9120 twips right and 840 down of the main frame's
        // corner, converted to pixels.
        const double mainLeft = (15360.0 - m.width) / 2, mainTop = (11520.0 - m.height) / 2;
        preferred = main->frameGeometry().topLeft() +
                    QPoint(twipsToPixels(def.left - mainLeft), twipsToPixels(def.top - mainTop));
    }
    // The remembered size is restored only for windows that can be sized or grown.
    placeBeside(w, main, preferred, QString::fromStdString(def.name), def.sizeable || w->growable());
}

void QtDesk::rememberForm(FormWindow* w) {
    // Only a shown window is remembered; the key is its object name.
    if (w && w->isVisible()) rememberPlace(w, w->objectName());
}

void QtDesk::showForm(const std::string& form) {
    if (FormWindow* w = window(form)) {
        if (form != "frmMain") keepOffTaskBar(w);
        // Only a hidden window is placed, so showing one already on screen does not move it.
        if (!w->isVisible()) placeForm(w);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void QtDesk::destroyForm(const std::string& form) {
    auto it = windows_.find(form);
    if (it == windows_.end()) return;
    // The pointer is copied before the map entry goes; deleteLater waits until control returns to
    // the event loop, so a handler running in that window is not cut short.
    QPointer<FormWindow> w = it->second;
    windows_.erase(it);
    // The file dialogs leave the program's path as the next start folder; without a program the
    // empty string leaves the stored folder unchanged.
    if (form == "frmLoad" || form == "frmSave") rememberDialogFolder(program_ ? program_->ws.appPath : std::string());
    if (w) {
        rememberForm(w);
        w->hide();
        w->deleteLater();
    }
}

// The program reads back the captions and label texts it set, in Japanese,
// whatever the language the windows show them in.
std::string QtDesk::caption(const std::string& form) const {
    FormWindow* w = window(form);
    return w ? w->sourceTitle() : std::string();
}

void QtDesk::setCaption(const std::string& form, const std::string& caption) {
    if (FormWindow* w = window(form)) w->setSourceTitle(caption);
}

Language QtDesk::language() const { return uiLanguage(); }

void QtDesk::centre(const std::string& form) {
    FormWindow* w = window(form);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!w || !screen) return;
    // adjustSize first, so the frame reflects the laid-out content.
    w->adjustSize();
    const QRect area = screen->availableGeometry();
    const QSize size = w->frameGeometry().size().expandedTo(w->sizeHint());
    // Centred; a window larger than the screen keeps its top left corner (and title bar) on it.
    w->move(std::max(area.x(), area.x() + (area.width() - size.width()) / 2),
            std::max(area.y(), area.y() + (area.height() - size.height()) / 2));
    // Where the user left it last time, when that is on a screen that is present.
    if (form == "frmMain") {
        // A remembered place of the main window overrides the centring; the stored inner size is
        // applied only when it fits within the stored frame.
        if (auto frame = rememberedPlace(QStringLiteral("frmMain"))) {
            const QVariant stored = openSettings()->value(QStringLiteral("windows/frmMain/size"));
            const QSize inner = stored.canConvert<QSize>() ? stored.toSize() : QSize();
            if (inner.isValid() && inner.width() <= frame->width() && inner.height() <= frame->height())
                w->resize(inner.expandedTo(w->minimumSize()));
            moveFrameTo(w, frame->topLeft(), rememberedFrameOffset(QStringLiteral("frmMain")));
        }
    }
}

std::string QtDesk::text(const std::string& name) const {
    QObject* o = control(name);
    // Matrix areas give their full CR LF text even when it is held, line edits their text as
    // UTF-8, labels the text the program set; anything else gives an empty string.
    if (auto* e = qobject_cast<MatrixTextEdit*>(o)) return e->fullText();
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(o))  // a label's caption
        if (auto* w = qobject_cast<FormWindow*>(l->window())) return w->labelText(l);
    return {};
}

void QtDesk::setText(const std::string& name, std::string_view text) {
    QObject* o = control(name);
    if (auto* area = qobject_cast<MatrixTextEdit*>(o)) {
        // group_ is non-zero only between beginCommand and endCommand, so every replacement made
        // by one command forms one undo step.
        area->setFullText(text, group_);
    } else if (auto* box = qobject_cast<QLineEdit*>(o)) {
        QSignalBlocker block(box);  // a Change handler is run by the program, not by the widget
        box->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        if (auto* w = qobject_cast<FormWindow*>(l->window())) w->setProgramText(l, std::string(text));
    }
}

bool QtDesk::visible(const std::string& name) const {
    QObject* o = control(name);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible();
    // A widget not explicitly hidden counts as visible even while its window is hidden.
    if (auto* w = qobject_cast<QWidget*>(o)) return !w->isHidden();
    return false;
}

void QtDesk::setVisible(const std::string& name, bool on) {
    QObject* o = control(name);
    if (auto* a = qobject_cast<QAction*>(o))
        a->setVisible(on);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setVisible(on);
}

bool QtDesk::enabled(const std::string& name) const {
    QObject* o = control(name);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

void QtDesk::setEnabled(const std::string& name, bool on) {
    QObject* o = control(name);
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(on);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(on);
}

void QtDesk::setFocus(const std::string& name) {
    auto* w = qobject_cast<QWidget*>(control(name));
    if (!w) return;
    // The window is activated only when already shown, so focusing never shows a hidden window.
    if (QWidget* top = w->window(); top && top->isVisible()) top->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

std::string QtDesk::focus() const {
    QWidget* w = QApplication::focusWidget();
    if (!w) return {};
    for (const auto& [form, win] : windows_)
        if (win && win->isAncestorOf(w)) return form + "." + w->objectName().toStdString();
    return {};
}

void QtDesk::beginCommand() {
    // 0 means no group, so the counter skips it when it wraps around.
    if (++lastGroup_ == 0) ++lastGroup_;
    group_ = lastGroup_;
}

void QtDesk::endCommand() {
    group_ = 0;
    progress_.end();
}

ProgressSink* QtDesk::progressSink(const std::string& control) {
    // Each command gets the same watcher, reset for the named control.
    progress_.begin(control);
    return &progress_;
}

void QtDesk::showMessage(const std::string& text, const std::string& title, Icon icon, const std::string& details) {
    // Details go only to the log, never into the box.
    if (!details.empty())
        qWarning().noquote() << QString::fromStdString(text + " (" + details + ")");
    // While holdRepeated_ is set, a message with the same text as the last one shown is dropped.
    if (holdRepeated_ && text == lastMessage_) return;
    lastMessage_ = text;
    // The box never stands beside a live 中止.
    progress_.closeForMessage();
    QWidget* parent = QApplication::activeWindow();
    if (!parent) parent = window("frmMain");
    presenter_(parent, text, title, icon);
}

void QtDesk::quit() {
    // Places are stored first, then every window is hidden and deleted once the event loop runs,
    // and the map is emptied before the loop is asked to quit.
    for (auto& [name, w] : windows_) rememberForm(w);
    for (auto& [name, w] : windows_)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    windows_.clear();
    QCoreApplication::quit();
}

// The folder and file lists of loaded forms.
std::string QtDesk::listPath(const std::string& name) const {
    QObject* o = control(name);
    // Folder and file lists give their paths; other controls an empty string.
    if (auto* d = qobject_cast<DirList*>(o)) return d->path();
    if (auto* f = qobject_cast<FileList*>(o)) return f->path();
    return {};
}

void QtDesk::setListPath(const std::string& name, const std::string& path) {
    QObject* o = control(name);
    if (auto* d = qobject_cast<DirList*>(o))
        d->setPath(path);
    else if (auto* f = qobject_cast<FileList*>(o))
        f->setPath(path);
}

std::string QtDesk::listSelection(const std::string& name) const {
    // Only file lists have a selection; anything else gives an empty string.
    auto* f = qobject_cast<FileList*>(control(name));
    return f ? f->selectedName() : std::string();
}

void QtDesk::setListSelection(const std::string& name, const std::string& item) {
    if (auto* f = qobject_cast<FileList*>(control(name))) f->selectName(item);
}

// nullptr when the graph form is not loaded or its control is not a GraphSurface.
GraphView* QtDesk::graphView() { return qobject_cast<GraphSurface*>(control("frmGraph.picGraph")); }

void QtDesk::showHelp() {
    // Does nothing when no help opener has been set.
    if (helpOpener_) helpOpener_();
}

}  // namespace velmora
