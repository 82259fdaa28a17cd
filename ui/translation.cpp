/*
 * Keeps the interface language in file-level state and swaps the Qt translators to match it.
 * Japanese installs Qt's own Japanese texts; English removes them and installs the program's two
 * catalogues from resources. setUiLanguage makes the switch and always sends a LanguageChange to
 * the application. startLanguage takes the language from the option, then the environment
 * variable, then the settings, and falls back to Japanese. translated, commandSummary, localized
 * and localizedStatus turn Japanese source texts into the current language and return them
 * unchanged in Japanese.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <cstdlib>
#include <vector>

#include "commands/english_summaries.h"
#include "core/messages.h"
#include "ui/placement.h"

// The English translation is a resource of this static library; register it explicitly.
static void initTranslationResource() { Q_INIT_RESOURCE(velmora_translations); }

namespace velmora {

namespace {

const QString kLanguageKey = QStringLiteral("ui/language");

Language current = Language::Japanese;
QTranslator* qtJapanese = nullptr;
// Velmora's English: the captions and texts of the windows (kept up to date by
// lupdate) and the commands' summaries (kept by hand, checked by the tests).
std::vector<QTranslator*> english;
constexpr const char* kEnglishCatalogues[] = {":/i18n/velmora_en.qm", ":/i18n/velmora_commands_en.qm"};

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string localizedPiece(const char* piece) { return msg::localize(piece, current); }

}  // namespace

QTranslator* installQtJapanese() {
    // With the application as its parent, a translator that is never removed is deleted with the
    // application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The interface is Japanese whatever the user's locale, so Qt's texts are too.
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    // If loading or installing fails, the translator is deleted and callers get nullptr.
    delete translator;
    return nullptr;
}

Language uiLanguage() { return current; }

bool setUiLanguage(Language language) {
    current = language;
    bool complete = true;
    if (language == Language::English) {
        if (qtJapanese) {
            QCoreApplication::removeTranslator(qtJapanese);
            delete qtJapanese;
            qtJapanese = nullptr;
        }
        // The catalogues are loaded only when none is held. One that fails is skipped and reported
        // through complete, while the others stay installed.
        if (english.empty()) {
            // The resource must be registered before the ":/i18n" paths can be loaded.
            initTranslationResource();
            for (const char* file : kEnglishCatalogues) {
                auto* t = new QTranslator(QCoreApplication::instance());
                if (t->load(QString::fromLatin1(file)) && QCoreApplication::installTranslator(t)) {
                    english.push_back(t);
                } else {
                    delete t;
                    complete = false;
                }
            }
        }
    } else {
        for (QTranslator* t : english) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        english.clear();
        if (!qtJapanese) {
            qtJapanese = installQtJapanese();
            // complete reports only a new install; if Qt's Japanese is already present, it stays
            // true.
            complete = qtJapanese != nullptr;
        }
    }
    // Removing a translator sends no LanguageChange when none was installed, and
    // a window must show its texts anew whenever the language is set.
    if (QCoreApplication::instance()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    return complete;
}

void removeTranslations() {
    // Switching to Japanese removes English and then this removes Qt's Japanese too, so no
    // translator is left installed.
    setUiLanguage(Language::Japanese);
    if (qtJapanese) {
        QCoreApplication::removeTranslator(qtJapanese);
        delete qtJapanese;
        qtJapanese = nullptr;
    }
}

std::optional<Language> savedLanguage() {
    const auto s = openSettings();
    // If the settings cannot be read, there is no saved language.
    if (s->status() != QSettings::NoError) return std::nullopt;
    return parseLanguage(s->value(kLanguageKey).toString().toStdString());
}

void saveLanguage(Language language) {
    openSettings()->setValue(kLanguageKey, QString::fromLatin1(languageCode(language)));
}

Language startLanguage(std::optional<Language> option) {
    if (option) return *option;
    // A variable that is set and non-empty takes precedence over the settings.
    if (const char* v = std::getenv(kLanguageVariable); v && *v) {
        if (auto language = parseLanguage(v)) return *language;
        return Language::Japanese;  // a variable naming no language: the default, not the settings
    }
    return savedLanguage().value_or(Language::Japanese);
}

QString translated(const char* context, std::string_view source) {
    const std::string s(source);
    // Empty texts are never passed to translate.
    if (current == Language::Japanese || s.empty()) return fromUtf8(s);
    return QCoreApplication::translate(context, s.c_str());
}

QString commandSummary(std::string_view control, std::string_view summary) {
    // The hand-kept English summary wins; without one, the catalogue's entry under kSummaryContext
    // is used.
    if (current == Language::English)
        if (const std::string_view english = englishSummary(control); !english.empty()) return fromUtf8(english);
    return translated(kSummaryContext, summary);
}

QString localized(std::string_view text) { return fromUtf8(msg::localize(text, current)); }

QString localizedStatus(std::string_view text) {
    if (current == Language::Japanese) return fromUtf8(text);
    // "A: 3 行 × 2 列、B: …", then, two blanks apart, the note on a value read from a joined text.
    std::string sizes(text), warning;
    // The sizes and the warning are split at the first two blanks.
    if (const auto at = sizes.find("  "); at != std::string::npos) {
        warning = sizes.substr(at + 2);
        sizes.erase(at);
    }
    auto replaceAll = [](std::string& s, std::string_view from, const std::string& to) {
        // Each search resumes after the inserted text, so a replacement that contains from is not
        // replaced again.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    };
    replaceAll(sizes, msg::kStatusRows, localizedPiece(msg::kStatusRows));
    replaceAll(sizes, msg::kStatusCols, localizedPiece(msg::kStatusCols));
    replaceAll(sizes, "、", ", ");
    if (warning.empty()) return fromUtf8(sizes);

    // kStatusValueHead, the matrix, kStatusValueOf, the value as typed, kStatusValueHolds,
    // what it holds, kStatusValueRead, the number read, kStatusValueEnd.
    std::string_view w = warning;
    const std::string_view head = msg::kStatusValueHead, of = msg::kStatusValueOf, holds = msg::kStatusValueHolds,
                           readPiece = msg::kStatusValueRead, end = msg::kStatusValueEnd;
    std::string english;
    // The length check guarantees the matrix letter after the head and a body between of and end.
    if (w.starts_with(head) && w.ends_with(end) && w.size() > head.size() + 1 + of.size() + end.size() &&
        w.substr(head.size() + 1).starts_with(of)) {
        const char matrix = w[head.size()];
        std::string_view body = w.substr(head.size() + 1 + of.size());
        body.remove_suffix(end.size());
        // rfind takes the last occurrence, so a typed value that contains the read piece still
        // splits at the right place.
        const auto readAt = body.rfind(readPiece);
        if (readAt != std::string_view::npos) {
            const std::string_view number = body.substr(readAt + readPiece.size());
            const std::string_view before = body.substr(0, readAt);
            // The typed value is copied as it is, and only the name of what it holds is
            // translated.
            for (const char* what : {msg::kCliBlank, msg::kCliComma, msg::kCliFullWidth}) {
                const std::string tail = std::string(holds) + what;
                if (!before.ends_with(tail)) continue;
                english = localizedPiece(msg::kStatusValueHead) + matrix + localizedPiece(msg::kStatusValueOf) +
                          std::string(before.substr(0, before.size() - tail.size())) +
                          localizedPiece(msg::kStatusValueHolds) + localizedPiece(what) +
                          localizedPiece(msg::kStatusValueRead) + std::string(number) +
                          localizedPiece(msg::kStatusValueEnd);
                break;
            }
        }
    }
    // If the warning does not fit this pattern, the whole warning is localized as one text.
    if (english.empty()) english = msg::localize(warning, current);
    return fromUtf8(sizes + "  " + english);
}

}  // namespace velmora
