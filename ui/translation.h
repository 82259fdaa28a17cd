#pragma once
// Qt's own texts (the context menus of the text areas, the file dialog, the
// buttons of standard dialogs) in Japanese, from Qt's translation catalogue.

class QTranslator;

namespace velmora {

// Loads and installs Qt's Japanese translation ("qtbase_ja"); returns the
// installed translator (owned by the application), or nullptr when the
// catalogue is not installed, in which case Qt's texts stay English.
QTranslator* installQtJapanese();

}  // namespace velmora
