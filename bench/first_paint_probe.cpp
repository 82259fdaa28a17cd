// Preloaded into a Qt Widgets program (LD_PRELOAD) by bench/first_paint.py:
// when the program's first widget has been painted and the event that painted
// it is done (the window's backing store is flushed), writes one line
//   first-paint MONOTONIC_SECONDS PROCESS_CPU_SECONDS
// to the descriptor named by VELMORA_PAINT_FD (standard error without it)
// and ends the program at once. The same probe in every program measured, so
// that the figures mean the same.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void report() {
    const double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    char line[96];
    const int n = std::snprintf(line, sizeof line, "first-paint %.6f %.6f\n", wall, cpu);
    const char* fd = std::getenv("VELMORA_PAINT_FD");
    const int out = fd ? std::atoi(fd) : 2;
    if (n > 0 && ::write(out, line, static_cast<std::size_t>(n)) < 0) std::_Exit(3);
    std::_Exit(0);
}

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            // After the whole repaint of the window this paint belongs to.
            QTimer::singleShot(0, [] { report(); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void installProbe() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
