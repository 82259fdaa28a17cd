#pragma once
// Start-up work that the first sight of the main window does not need.

#include <functional>

class QWidget;

namespace velmora {

// Runs `work` once `window` has been painted for the first time (after the
// event loop has finished that repaint), or after `latest` milliseconds
// should no paint come (a window that is never exposed).
void afterFirstPaint(QWidget* window, std::function<void()> work, int latest = 2000);

}  // namespace velmora
