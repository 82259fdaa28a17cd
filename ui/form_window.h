#pragma once
// One window of the program, built from its layout table. Every control is a
// child whose objectName is its control name; the window forwards widget
// events to the handler registry.

#include <QLabel>
#include <QWidget>
#include <map>
#include <string>

#include "core/layout.h"

class QMenuBar;

namespace velmora {

class Program;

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
    FormWindow(const FormDef& def, Program* program);

    const FormDef& def() const { return def_; }
    Program* program() const { return program_; }
    QObject* control(const std::string& name) const;
    // The area below the menu bar in which the controls are placed.
    QWidget* client() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    // Shortcuts, buddies, accessible names and the Escape key.
    void describe();
    void wire(const ControlDef& c, QObject* object);
    void dispatch(const std::string& control, int event, int key = 0);
    void dropFiles(const QStringList& paths);

    const FormDef& def_;
    Program* program_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<std::string, QObject*> controls_;
    bool passing_ = false;            // a Resize pass is running (perhaps in its message box)
    bool resizedDuringPass_ = false;  // and the size changed meanwhile
};

}  // namespace velmora
