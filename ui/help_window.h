#pragma once
// The program's own help: the help document (docs/help/index.html, built into
// the program) in a window of its own. Opened by the Help menu items and F1.

#include <QWidget>

class QTextBrowser;

namespace velmora {

class QtDesk;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner = nullptr);
    // Shows the index page and brings the window forward.
    void showIndex();
    QTextBrowser* browser() const { return browser_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Colours of tables, examples and messages from the current palette.
    void applyPalette();
    QTextBrowser* browser_;
};

// The address of the index page of the help document.
extern const char* const kHelpIndexUrl;

// Makes desk.showHelp() open the help window (one window, belonging to the
// main window) and F1 in any window of the program do the same. Call it after
// the main window has been loaded.
void installHelp(QtDesk& desk);

}  // namespace velmora
