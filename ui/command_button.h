#pragma once
// A push button that Enter presses as well as Space (Qt's buttons outside a
// dialog answer Space only).

#include <QKeyEvent>
#include <QPushButton>

namespace velmora {

class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (isEnabled()) click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace velmora
