#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

QTranslator* installQtJapanese() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The interface is Japanese whatever the user's locale, so Qt's texts are too.
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

}  // namespace velmora
