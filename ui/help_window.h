#pragma once
// The program's own help: the help document (docs/help/index.html, and its
// English edition docs/help/index.en.html, built into the program) in a window
// of its own. Opened by the Help menu items and F1, in the chosen language.

#include <QWidget>
#include <functional>

#include "core/language.h"

class QTextBrowser;

namespace velmora {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner = nullptr, Language language = Language::Japanese);
    // Shows the index page of the window's language and brings the window forward.
    void showIndex();
    // The document and the window's own captions in another language; the
    // index page of that document is shown when the window shows one.
    void setLanguage(Language language);
    Language language() const { return language_; }
    QTextBrowser* browser() const { return browser_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Colours of tables, examples and messages from the current palette.
    void applyPalette();
    void applyCaptions();
    QTextBrowser* browser_;
    Language language_;
};

// The address of the index page of the help document (the Japanese one).
extern const char* const kHelpIndexUrl;
// The address of the index page of the help document in a language.
const char* helpIndexUrl(Language language);

// Registers the help documents built into the program (qrc:/help/...).
void registerHelpDocuments();

}  // namespace velmora
