#pragma once
// Where a secondary window opens, and the window positions remembered between
// runs. A window opens where its layout table puts it relative to the main
// window; where it would cover a control of the main window, beside the main
// window instead (right, else below, else left); always wholly on the screen,
// and where no place is free, where it covers the least. Positions (and the
// sizes of windows the user can resize) are kept in the user's settings and
// are used again only where they lie wholly on a screen that is present.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSettings;
class QWidget;

namespace velmora {

// The frame's top left corner for a window of frame size `size` that would
// rather open at `preferred`, beside a main window with frame `mainFrame`
// whose controls cover `controls` (all in screen coordinates), on the screen
// area `screen`.
QPoint placeWindow(const QRect& screen, const QRect& mainFrame, const std::vector<QRect>& controls, QSize size,
                   QPoint preferred);

// The visible controls of a window (its menu bar included), screen coordinates.
std::vector<QRect> controlRects(const QWidget* window);

// The frame of a window; for one not shown yet, its size plus the frame of
// `like` (a window that is shown), or plus nothing.
QRect frameOf(const QWidget* window, const QWidget* like = nullptr);

// Moves a window that is about to be shown to where it opens beside `main`;
// preferred is its frame's wanted top left corner, or none for "over the
// middle of the main window". A remembered place under `key` wins when it lies
// wholly on a present screen; `withSize` also restores the remembered size.
void placeBeside(QWidget* window, const QWidget* main, std::optional<QPoint> preferred, const QString& key,
                 bool withSize);

// Remembers the frame of a shown window under `key`.
void rememberPlace(const QWidget* window, const QString& key);
// The remembered frame under `key` when it lies wholly on a present screen.
std::optional<QRect> rememberedPlace(const QString& key);

// The folder the file dialogs start in: the one last used, when it is still
// there, else the user's home. rememberDialogFolder keeps it for the next run.
std::string dialogStartFolder();
void rememberDialogFolder(const std::string& folder);

// Moves a window so that its frame's top left corner is at frameTopLeft;
// clientOffset is where its client area stands within the frame.
void moveFrameTo(QWidget* window, QPoint frameTopLeft, QPoint clientOffset);
// Where the client area of the window remembered under key stood in its frame.
QPoint rememberedFrameOffset(const QString& key);

// The program's settings (QSettings in INI format). Tests point them at a file
// of their own with useSettingsFile before the first use.
std::unique_ptr<QSettings> openSettings();
void useSettingsFile(const QString& path);

}  // namespace velmora
