#pragma once
// One window of the program, built from its layout table. Every control is a
// child whose objectName is its control name; the window forwards widget
// events to the handler registry.

#include <QLabel>
#include <QWidget>
#include <map>
#include <string>

#include "core/layout.h"
#include "core/registry.h"
#include "ui/form_host.h"

class QMenu;
class QMenuBar;

namespace velmora {

// A label or picture that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class FormWindow : public QWidget {
    Q_OBJECT
public:
    // The host is the desk that makes the window and outlives it.
    FormWindow(const FormDef& def, FormHost& host);

    const FormDef& def() const { return def_; }
    QObject* control(const std::string& name) const;
    // The area below the menu bar in which the controls are placed.
    QWidget* client() const { return client_; }
    // A window of fixed layout that can still grow: its designed size is its
    // least, and the extra room goes to its text areas (the main window, C).
    bool growable() const;
    // A dialog (memory sizes, files, About) rather than a window.
    bool isDialogForm() const;
    // The caption the program gave the window, shown translated.
    const std::string& sourceTitle() const { return title_; }
    void setSourceTitle(const std::string& title);
    // A label's text as the program set it (a catalogue text or a number), shown
    // translated, and read back as set; or the label's caption from the layout table.
    void setProgramText(QLabel* label, const std::string& text);
    std::string labelText(const QLabel* label) const;
    // Shows the window's texts in the language of the windows: captions, menus,
    // tooltips, accessible names and the status line.
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    // The main window's menu 表示言語 / Language, before the menu `before`.
    void addLanguageMenu(QMenu* before);
    void showStatus();
    // Shortcuts, buddies, accessible names and the Escape key.
    void describe();
    void wire(const ControlDef& c, QObject* object);
    void dispatch(const std::string& control, Event event, int key = 0);
    void dropFiles(const QStringList& paths);
    // Places the controls of a growable window for the size of its client area.
    void relayout();

    const FormDef& def_;
    FormHost& host_;
    Program* program_;  // the host's, when the window was made
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QLabel* statusLine_ = nullptr;
    std::string status_;  // the status line as the program gave it
    std::string title_;   // the window's caption as the program gave it
    std::map<std::string, QObject*> controls_;
    QSize designedClient_;  // the client area at the designed size, pixels
    bool passing_ = false;            // a Resize pass is running (perhaps in its message box)
    bool resizedDuringPass_ = false;  // and the size changed meanwhile
};

}  // namespace velmora
