#include "ui/first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace velmora {

namespace {

// Watches a window for its first paint; the work runs once, by whichever of
// the paint and the time limit comes first.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }
    void run() {
        if (!work_) return;
        std::function<void()> work = std::move(work_);
        work_ = nullptr;
        work();
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && work_) {
            // After the repaint this paint belongs to has been flushed.
            QPointer<FirstPaintWatch> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self) self->run();
            });
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

void afterFirstPaint(QWidget* window, std::function<void()> work, int latest) {
    if (!window) {
        work();
        return;
    }
    auto* watch = new FirstPaintWatch(window, std::move(work));
    QPointer<FirstPaintWatch> guard(watch);
    QTimer::singleShot(latest, watch, [guard] {
        if (guard) guard->run();
    });
}

}  // namespace velmora
