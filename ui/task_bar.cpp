#include "ui/task_bar.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#ifdef VELMORA_XCB
#include <xcb/xcb.h>
#endif

namespace velmora {

void keepOffTaskBar(QWidget* window) {
#ifdef VELMORA_XCB
    if (!window || window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    // The state of a window that is not mapped yet is read by the window
    // manager when it maps it; Qt keeps the atoms it finds there.
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skip[0] == XCB_ATOM_NONE || skip[1] == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(c);
#else
    (void)window;
#endif
}

}  // namespace velmora
