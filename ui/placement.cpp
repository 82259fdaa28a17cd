/*
 * Decides where secondary windows open and keeps window frames, sizes and the file dialogs' folder
 * in INI settings between runs. placeBeside is the entry point: it first tries the frame
 * remembered under a key (rememberedPlace, plus the stored inner size when asked), else it
 * computes a wanted corner and lets placeWindow search for a free place, using controlRects of the
 * main window and frameOf the window; moveFrameTo then moves it. rememberPlace writes the frame,
 * size and client keys that rememberedPlace, placeBeside and rememberedFrameOffset read back.
 * Every read and write goes through openSettings, whose file useSettingsFile can redirect.
 */
#include "ui/placement.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora {

namespace {

// Empty until useSettingsFile sets it; while empty, openSettings uses the user-scope INI file
// instead.
QString& settingsFile() {
    static QString path;
    return path;
}

// Sums the overlap with each control separately, so controls that overlap each other count twice;
// only a result of zero means that r touches no control. Example: a 400x300 window that overlaps a
// 20x10 part of one control gives 200.
qint64 coveredArea(const QRect& r, const std::vector<QRect>& controls) {
    qint64 area = 0;
    for (const QRect& c : controls) {
        const QRect both = r.intersected(c);
        if (!both.isEmpty()) area += qint64(both.width()) * both.height();
    }
    return area;
}

// The area of the screen that holds most of a window, the primary one without any.
QRect screenAreaFor(const QWidget* window) {
    QScreen* s = nullptr;
    // The screen under the centre of the frame; when that centre lies off every screen, the
    // widget's own screen is used.
    if (window) s = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!s && window) s = window->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    // Without any screen, a 1024x768 area at the origin stands in.
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QPoint placeWindow(const QRect& screen, const QRect& mainFrame, const std::vector<QRect>& controls, QSize size,
                   QPoint preferred) {
    const int w = size.width(), h = size.height();
    // The upper bound is the last x that keeps the right edge on the screen. Example: screen x 0
    // to 1919 and w 400 give 1520, so x 1800 becomes 1520. std::max keeps the bounds ordered for a
    // window wider than the screen, which then sits at the left edge.
    auto clampX = [&](int x) { return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - w)); };
    auto clampY = [&](int y) { return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - h)); };
    // A window larger than the screen is never wholly on it, so free never holds for it and the
    // grid search below decides.
    auto onScreen = [&](QPoint p) { return screen.contains(QRect(p, size)); };
    auto free = [&](QPoint p) { return onScreen(p) && coveredArea(QRect(p, size), controls) == 0; };

    const QPoint wanted(clampX(preferred.x()), clampY(preferred.y()));
    if (free(wanted)) return wanted;
    // Beside the main window: right, else below, else left; a small gap, or none where the room is tight.
    for (int side = 0; side < 3; ++side)
        for (int gap : {8, 0}) {
            // Right keeps the wanted y, below keeps the wanted x, and left puts the right edge gap
            // pixels before the main frame. None of these is clamped: free rejects any that leave
            // the screen.
            const QPoint p = side == 0   ? QPoint(mainFrame.right() + 1 + gap, wanted.y())
                             : side == 1 ? QPoint(wanted.x(), mainFrame.bottom() + 1 + gap)
                                         : QPoint(mainFrame.left() - gap - w, wanted.y());
            if (free(p)) return p;
        }
    // No free place on the screen: the place that covers the fewest controls, nearest to the wanted one.
    QPoint best = wanted;
    // The wanted place's own coverage, at distance 0, is the mark to beat, so a grid point
    // replaces it only when it covers strictly less.
    qint64 bestArea = coveredArea(QRect(wanted, size), controls);
    qint64 bestDistance = 0;
    const int step = 8;
    // Every 8 pixels across the range of corners that keep the window on the screen. For a
    // 1920x1080 screen and a 400x300 window that is about 190 by 98 points, each checked against
    // every control.
    for (int y = screen.top(); y <= std::max(screen.top(), screen.bottom() + 1 - h); y += step)
        for (int x = screen.left(); x <= std::max(screen.left(), screen.right() + 1 - w); x += step) {
            const QPoint p(clampX(x), clampY(y));
            const qint64 area = coveredArea(QRect(p, size), controls);
            const qint64 distance = qint64(std::abs(p.x() - wanted.x())) + std::abs(p.y() - wanted.y());
            // On equal coverage the nearer point wins (Manhattan distance); among equally near
            // points the first one scanned stays.
            if (area < bestArea || (area == bestArea && distance < bestDistance)) {
                best = p;
                bestArea = area;
                bestDistance = distance;
            }
        }
    return best;
}

// The menu bar and each direct child of the "client" widget, both found only as direct children by
// name. Without a client widget, the whole frame counts as one control, so placeWindow keeps clear
// of the entire main window.
std::vector<QRect> controlRects(const QWidget* window) {
    std::vector<QRect> rects;
    if (!window) return rects;
    auto add = [&](const QWidget* w) {
        // Counted only when visible relative to the window itself and not explicitly hidden.
        if (w && w->isVisibleTo(window) && !w->isHidden())
            rects.push_back(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    };
    add(window->findChild<QWidget*>(QStringLiteral("menuBar"), Qt::FindDirectChildrenOnly));
    if (const auto* client = window->findChild<QWidget*>(QStringLiteral("client"), Qt::FindDirectChildrenOnly)) {
        for (const QWidget* c : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) add(c);
    } else {
        rects.push_back(window->frameGeometry());
    }
    return rects;
}

QRect frameOf(const QWidget* window, const QWidget* like) {
    if (window->isVisible()) return window->frameGeometry();
    // A size set explicitly is kept; otherwise it is the size hint grown to the minimum size.
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint().expandedTo(window->minimumSize());
    QMargins margins;
    if (like && like->isVisible()) {
        const QRect f = like->frameGeometry(), g = like->geometry();
        // The borders and title bar of the shown window. Example: frame (100,70)-(500,400) with
        // geometry (105,100)-(495,395) gives margins 5, 30, 5, 5, so a 300x200 window counts as
        // 310x235.
        margins = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    return QRect(window->pos(), size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
}

std::unique_ptr<QSettings> openSettings() {
    // Each call opens a new QSettings; the file set by useSettingsFile wins over the user-scope
    // "velmora" file.
    if (!settingsFile().isEmpty()) return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"),
                                       QStringLiteral("velmora"));
}

void useSettingsFile(const QString& path) { settingsFile() = path; }

std::string dialogStartFolder() {
    auto s = openSettings();
    // An unreadable settings file counts as no stored folder.
    const QString folder = s->status() == QSettings::NoError ? s->value(QStringLiteral("files/folder")).toString() : QString();
    // The stored folder is used only when it is absolute and still an existing directory;
    // otherwise the home folder.
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir()) return folder.toStdString();
    return QDir::homePath().toStdString();
}

void rememberDialogFolder(const std::string& folder) {
    // An empty folder leaves the stored one unchanged.
    if (folder.empty()) return;
    auto s = openSettings();
    s->setValue(QStringLiteral("files/folder"), QString::fromStdString(folder));
    s->sync();
}

void rememberPlace(const QWidget* window, const QString& key) {
    // A hidden or minimized window keeps the place stored earlier.
    if (!window || !window->isVisible() || window->isMinimized()) return;
    auto s = openSettings();
    s->setValue(QStringLiteral("windows/%1/frame").arg(key), window->frameGeometry());
    s->setValue(QStringLiteral("windows/%1/size").arg(key), window->size());
    // The client offset is where the client area stands in the frame, e.g. (5,30) for a 5-pixel
    // border and a 25-pixel title bar above it.
    s->setValue(QStringLiteral("windows/%1/client").arg(key), window->geometry().topLeft() - window->frameGeometry().topLeft());
    s->sync();  // an unwritable file is not an error worth a message: the place is only forgotten
}

std::optional<QRect> rememberedPlace(const QString& key) {
    auto s = openSettings();
    if (s->status() != QSettings::NoError) return std::nullopt;
    const QVariant v = s->value(QStringLiteral("windows/%1/frame").arg(key));
    if (!v.canConvert<QRect>()) return std::nullopt;
    const QRect r = v.toRect();
    // Invalid rectangles and ones wider or taller than 100000 pixels are dropped before the
    // screens are checked.
    if (!r.isValid() || r.width() > 100000 || r.height() > 100000) return std::nullopt;
    // The frame must lie within the available area of a single screen; one that straddles two
    // screens is not used.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(r)) return r;
    return std::nullopt;
}

void placeBeside(QWidget* window, const QWidget* main, std::optional<QPoint> preferred, const QString& key,
                 bool withSize) {
    if (!window) return;
    if (!key.isEmpty()) {
        if (auto frame = rememberedPlace(key)) {
            // The remembered corner with the window's current frame size, unless a stored size
            // replaces it below.
            QRect wanted(frame->topLeft(), frameOf(window, main).size());
            QSize inner;
            if (withSize) {
                const QVariant stored = openSettings()->value(QStringLiteral("windows/%1/size").arg(key));
                const QSize size = stored.canConvert<QSize>() ? stored.toSize() : QSize();
                // The stored inner size counts only when it fits within the stored frame. The
                // frame then grows by the remembered border: frame 610x435 and size 600x400, with
                // the size raised to a minimum of 650x400, give a wanted frame of 660x435.
                if (size.isValid() && size.width() <= frame->width() && size.height() <= frame->height()) {
                    inner = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
                    wanted.setSize(inner + (frame->size() - size));
                }
            }
            // Nothing is resized or moved unless the resulting frame lies on a screen; otherwise
            // the computed placement below is used.
            for (QScreen* screen : QGuiApplication::screens())
                if (screen->availableGeometry().contains(wanted)) {
                    if (inner.isValid()) window->resize(inner);
                    moveFrameTo(window, wanted.topLeft(), rememberedFrameOffset(key));
                    return;
                }
        }
    }
    const QRect screen = screenAreaFor(main);
    const QRect frame = frameOf(window, main);
    // An empty rectangle when the main window is hidden, so the wanted point then falls back to
    // the screen's centre.
    const QRect mainFrame = main && main->isVisible() ? main->frameGeometry() : QRect();
    const QPoint wanted = preferred ? *preferred
                                    : (mainFrame.isValid() ? mainFrame.center() - QPoint(frame.width() / 2, frame.height() / 2)
                                                           : screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
    QPoint offset;
    // The window is assumed to get the same decoration as the main window; the offset is zero when
    // there is no main window to measure.
    if (main && main->isVisible()) offset = main->geometry().topLeft() - main->frameGeometry().topLeft();
    moveFrameTo(window, placeWindow(screen, mainFrame, controlRects(main), frame.size(), wanted), offset);
}

QPoint rememberedFrameOffset(const QString& key) {
    const QVariant v = openSettings()->value(QStringLiteral("windows/%1/client").arg(key));
    const QPoint p = v.canConvert<QPoint>() ? v.toPoint() : QPoint();
    // An offset with a Manhattan length of 200 or more is treated as none.
    return p.manhattanLength() < 200 ? p : QPoint();
}

void moveFrameTo(QWidget* window, QPoint frameTopLeft, QPoint clientOffset) {
    // A shown window, or one without its native window yet, moves by its frame; a
    // native window not shown yet is placed by its client area, the frame then
    // standing around it (as X11 window managers do).
    const bool byClient = !window->isVisible() && window->testAttribute(Qt::WA_WState_Created);
    window->move(byClient ? frameTopLeft + clientOffset : frameTopLeft);
}

}  // namespace velmora
