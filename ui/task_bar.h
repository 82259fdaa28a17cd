#pragma once
// Secondary windows without a button of their own in the task bar.

class QWidget;

namespace velmora {

// Asks the window manager to leave a top-level window that has not been shown
// yet out of the task bar and the pager. Does nothing on platforms where Qt
// offers no way to ask (only X11 has one).
void keepOffTaskBar(QWidget* window);

}  // namespace velmora
