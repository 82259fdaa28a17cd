// The desktop in English: every window, control, menu, tooltip and accessible
// name in English and laid out without clipping; back to 日本語 exactly as
// designed; the language menu, the settings and the command line that choose it.

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "app/identity.h"
#include "commands/english_summaries.h"
#include "core/layout.h"
#include "core/messages.h"
#include "gui_fixture.h"
#include "ui/graph_window.h"
#include "ui/progress_dialog.h"
#include "ui/report_window.h"
#include "ui/translation.h"

using velmora::Kind;
using velmora::Language;
using velmora::testing::GuiTest;
using velmora::testing::openMenu;

namespace {

// Kana, kanji and the full-width forms: what no English text holds.
bool hasJapanese(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff) || (u >= 0xff00 && u <= 0xffef)) return true;
    }
    return false;
}
bool hasJapanese(const std::string& s) { return hasJapanese(QString::fromStdString(s)); }

// A caption as shown: the access key's & removed ("&&" is one &).
QString shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// Sets VELMORA_LANG (or unsets it) for one scope.
class LanguageVariable {
public:
    explicit LanguageVariable(const char* value) {
        if (const char* old = std::getenv(velmora::kLanguageVariable)) old_ = old;
        if (value)
            ::setenv(velmora::kLanguageVariable, value, 1);
        else
            ::unsetenv(velmora::kLanguageVariable);
    }
    ~LanguageVariable() {
        if (old_)
            ::setenv(velmora::kLanguageVariable, old_->c_str(), 1);
        else
            ::unsetenv(velmora::kLanguageVariable);
    }

private:
    std::optional<std::string> old_;
};

class LanguageTest : public GuiTest {
protected:
    LanguageVariable noVariable{nullptr};
    void TearDown() override {
        velmora::removeTranslations();
        GuiTest::TearDown();
    }
    // Every form of the layout tables, loaded (not shown).
    void loadAll() {
        for (const auto& def : velmora::formDefs()) p.loadForm(def.name);
        QApplication::processEvents();
    }
    QAction* menuAction(const char* name) { return form("frmMain")->findChild<QAction*>(name); }
};

class EnglishTest : public LanguageTest {
protected:
    void SetUp() override {
        LanguageTest::SetUp();
        ASSERT_TRUE(velmora::setUiLanguage(Language::English)) << "the English translation is not in the program";
        QApplication::processEvents();
    }
};

}  // namespace

// The translation itself: every caption, accessible name and summary that is
// Japanese has its English, and the English holds no Japanese.
TEST_F(EnglishTest, EveryCaptionAndSummaryHasItsEnglish) {
    for (const auto& def : velmora::formDefs()) {
        SCOPED_TRACE(def.name);
        std::vector<std::pair<std::string, std::string>> texts{{"(title)", def.caption}};
        for (const auto& c : def.controls)
            if (c.kind != Kind::FileList && c.kind != Kind::Separator) texts.push_back({c.name, c.caption});
        for (const auto& [name, caption] : texts) {
            SCOPED_TRACE(name);
            const QString english = velmora::translated(def.name.c_str(), caption);
            EXPECT_FALSE(hasJapanese(english)) << caption << " -> " << english.toStdString();
            if (hasJapanese(caption)) {
                EXPECT_NE(english.toStdString(), caption);
            }
        }
    }
    for (const auto& e : registry.entries()) {
        if (e.summary.empty()) continue;
        SCOPED_TRACE(e.control);
        const QString english = velmora::commandSummary(e.control, e.summary);
        EXPECT_FALSE(hasJapanese(english)) << e.summary;
        EXPECT_NE(english.toStdString(), e.summary);
    }
}

// Every control of every window as built in English: caption, tooltip,
// accessible name and description, the menus and the window title.
TEST_F(EnglishTest, EveryControlOfEveryFormIsEnglish) {
    loadAll();
    for (const auto& def : velmora::formDefs()) {
        SCOPED_TRACE(def.name);
        velmora::FormWindow* w = form(def.name);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(hasJapanese(w->windowTitle())) << w->windowTitle().toStdString();
        EXPECT_FALSE(w->windowTitle().isEmpty());
        for (const auto& c : def.controls) {
            SCOPED_TRACE(c.name);
            QObject* o = w->control(c.name);
            ASSERT_NE(o, nullptr);
            QStringList texts;
            if (auto* a = qobject_cast<QAction*>(o)) {
                texts << a->text() << a->toolTip() << a->statusTip();
                if (c.kind != Kind::Separator) {
                    EXPECT_FALSE(a->text().isEmpty());
                }
            } else if (auto* wd = qobject_cast<QWidget*>(o)) {
                texts << wd->toolTip() << wd->accessibleName() << wd->accessibleDescription();
                if (auto* b = qobject_cast<QPushButton*>(wd)) texts << b->text();
                if (auto* l = qobject_cast<QLabel*>(wd)) texts << l->text();
                // Every control a reader can reach has a name for assistive technology.
                if (qobject_cast<QLineEdit*>(wd) || qobject_cast<QPlainTextEdit*>(wd) ||
                    qobject_cast<QAbstractItemView*>(wd) || c.kind == Kind::Image || c.kind == Kind::Surface) {
                    EXPECT_FALSE(wd->accessibleName().isEmpty());
                }
            }
            for (const QString& t : texts) EXPECT_FALSE(hasJapanese(t)) << t.toStdString();
        }
    }
    // The menus as the menu bar shows them, the language menu's title included;
    // its items name each language in its own words.
    for (QAction* a : form("frmMain")->findChild<QMenuBar*>()->actions()) {
        EXPECT_FALSE(hasJapanese(a->text())) << a->text().toStdString();
    }
    EXPECT_EQ(menuAction("mnuLanguage")->text(), QStringLiteral("&Language"));
    EXPECT_EQ(menuAction("mnuLanguageJa")->text(), QStringLiteral("日本語"));
    EXPECT_EQ(menuAction("mnuLanguageEn")->text(), QStringLiteral("English"));
}

// No caption is cut off: its text fits the control's designed width (and a
// label's height) in the control's font; the test also runs at QT_SCALE_FACTOR=2.
TEST_F(LanguageTest, NoCaptionIsClippedInEitherLanguage) {
    for (Language language : {Language::Japanese, Language::English}) {
        SCOPED_TRACE(velmora::languageCode(language));
        velmora::setUiLanguage(language);
        loadAll();
        for (const auto& def : velmora::formDefs()) {
            velmora::FormWindow* w = form(def.name);
            ASSERT_NE(w, nullptr);
            for (const auto& c : def.controls) {
                auto* widget = qobject_cast<QWidget*>(w->control(c.name));
                if (!widget || c.caption.empty()) continue;
                SCOPED_TRACE(def.name + "." + c.name);
                const QFontMetrics metrics(widget->font());
                if (auto* b = qobject_cast<QPushButton*>(widget)) {
                    // the text and a frame of 3 pixels each side
                    const int need = metrics.horizontalAdvance(shown(b->text())) + 6;
                    EXPECT_LE(need, b->width()) << b->text().toStdString();
                } else if (auto* l = qobject_cast<QLabel*>(widget)) {
                    const QRect r = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, l->text());
                    EXPECT_LE(r.width() + 2 * l->frameWidth(), l->width()) << l->text().toStdString();
                    // the ink of the glyphs (the designed heights are less than the face's line height)
                    EXPECT_LE(metrics.tightBoundingRect(l->text()).height(), l->height()) << l->text().toStdString();
                }
            }
        }
        // The memory dialogs' labels and the size of a memory read in English.
        for (const auto& def : velmora::formDefs()) p.unloadForm(def.name);
        QApplication::processEvents();
    }
}

// Back to 日本語: every caption, title, tooltip and accessible name as designed,
// exactly as before English was chosen.
TEST_F(LanguageTest, SwitchingBackToJapaneseRestoresTheDesignedTexts) {
    loadAll();
    auto everything = [this] {
        std::map<std::string, QString> texts;
        for (const auto& def : velmora::formDefs()) {
            velmora::FormWindow* w = form(def.name);
            texts[def.name] = w->windowTitle();
            for (QWidget* wd : w->findChildren<QWidget*>()) {
                const std::string key = def.name + "." + wd->objectName().toStdString() + ".";
                texts[key + "tip"] = wd->toolTip();
                texts[key + "name"] = wd->accessibleName();
                texts[key + "description"] = wd->accessibleDescription();
                if (auto* b = qobject_cast<QPushButton*>(wd)) texts[key + "text"] = b->text();
                if (auto* l = qobject_cast<QLabel*>(wd)) texts[key + "text"] = l->text();
            }
            for (QAction* a : w->findChildren<QAction*>()) {
                const std::string key = def.name + "." + a->objectName().toStdString() + ".";
                texts[key + "text"] = a->text();
                texts[key + "tip"] = a->toolTip();
            }
        }
        return texts;
    };
    const auto before = everything();
    velmora::setUiLanguage(Language::English);
    QApplication::processEvents();
    EXPECT_NE(everything(), before);
    velmora::setUiLanguage(Language::Japanese);
    QApplication::processEvents();
    const auto after = everything();
    for (const auto& [key, text] : before) {
        EXPECT_EQ(after.count(key) ? after.at(key) : QStringLiteral("<missing>"), text) << key;
    }
    // and those are the layout tables' captions and the registry's summaries
    for (const auto& def : velmora::formDefs()) {
        SCOPED_TRACE(def.name);
        velmora::FormWindow* w = form(def.name);
        EXPECT_EQ(w->windowTitle(), QString::fromStdString(def.caption));
        for (const auto& c : def.controls) {
            SCOPED_TRACE(c.name);
            QObject* o = w->control(c.name);
            if (auto* b = qobject_cast<QPushButton*>(o)) {
                EXPECT_EQ(b->text(), QString::fromStdString(c.caption));
            } else if (auto* l = qobject_cast<QLabel*>(o); l && !c.caption.empty()) {
                EXPECT_EQ(l->text(), QString::fromStdString(c.caption));
            } else if (auto* a = qobject_cast<QAction*>(o); a && c.kind != Kind::Separator) {
                EXPECT_EQ(a->text(), QString::fromStdString(c.caption));
            }
            const velmora::Entry* entry = registry.find(def.name + "." + c.name, velmora::Event::Click);
            if (auto* wd = qobject_cast<QWidget*>(o); wd && entry && !entry->summary.empty()) {
                EXPECT_EQ(wd->toolTip(), QString::fromStdString(entry->summary));
            }
        }
    }
    EXPECT_EQ(widget<QPlainTextEdit>("frmMain", "rtxtA")->accessibleName(), QStringLiteral("行列 A"));
    EXPECT_EQ(widget<QLineEdit>("frmMatA", "txtATate")->accessibleName(), QStringLiteral("行列 A のタテ"));
    EXPECT_EQ(menuAction("mnuLanguage")->text(), QStringLiteral("表示言語(&L)"));
}

// The program reads back the Japanese it set, whatever the language shown; a
// label it fills shows the English of a catalogue text.
TEST_F(EnglishTest, TheProgramReadsBackWhatItSet) {
    p.showForm("frmMatA");
    QApplication::processEvents();
    desk.setText("frmMatA.lblMatASize", std::string_view(velmora::msg::kMemSizeOutOfRange));
    EXPECT_EQ(desk.text("frmMatA.lblMatASize"), velmora::msg::kMemSizeOutOfRange);
    EXPECT_EQ(widget<QLabel>("frmMatA", "lblMatASize")->text(),
              QString::fromStdString(velmora::msg::localize(velmora::msg::kMemSizeOutOfRange, Language::English)));
    EXPECT_EQ(desk.text("frmMatA.lblMatATate"), "行列 A のタテ");
    EXPECT_EQ(widget<QLabel>("frmMatA", "lblMatATate")->text(), QStringLiteral("Rows of A"));
    desk.setCaption("frmMain", "Velmora: a.mat");
    EXPECT_EQ(desk.caption("frmMain"), "Velmora: a.mat");
    EXPECT_EQ(desk.caption("frmMatA"), "行列 A の設定");
    EXPECT_EQ(form("frmMatA")->windowTitle(), QStringLiteral("Matrix A"));
}

// The menu 表示言語 / Language: checkable items, the current one checked; a
// choice applies at once to every loaded window and is remembered.
TEST_F(LanguageTest, TheLanguageMenuSwitchesAtOnceAndRemembers) {
    click("frmMain", "cmdOpenC");
    QAction* ja = menuAction("mnuLanguageJa");
    QAction* en = menuAction("mnuLanguageEn");
    ASSERT_NE(ja, nullptr);
    ASSERT_NE(en, nullptr);
    EXPECT_TRUE(ja->isCheckable());
    EXPECT_TRUE(en->isCheckable());
    EXPECT_TRUE(ja->isChecked());
    EXPECT_FALSE(en->isChecked());
    // before the Help menu
    const QList<QAction*> bar = form("frmMain")->findChild<QMenuBar*>()->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar.at(bar.size() - 2)->objectName(), QStringLiteral("mnuLanguage"));

    en->trigger();
    QApplication::processEvents();
    EXPECT_EQ(velmora::uiLanguage(), Language::English);
    EXPECT_TRUE(en->isChecked());
    EXPECT_FALSE(ja->isChecked());
    EXPECT_EQ(widget<QPushButton>("frmMain", "cmdInverse")->text(), QStringLiteral("Inverse"));
    EXPECT_EQ(widget<QPushButton>("frmC", "cmdClose")->text(), QStringLiteral("Close"));
    EXPECT_EQ(form("frmC")->windowTitle(), QStringLiteral("Matrix C"));
    EXPECT_EQ(widget<QPlainTextEdit>("frmC", "rtxtC")->accessibleName(), QStringLiteral("Matrix C"));
    EXPECT_EQ(menuAction("mnuFile")->text(), QStringLiteral("&File"));
    // tooltips: velmora-cli's English summary of a command, the translation of the desktop's own
    EXPECT_EQ(widget<QPushButton>("frmMain", "cmdInverse")->toolTip().toStdString(),
              velmora::englishSummary("frmMain.cmdInverse"));
    EXPECT_EQ(widget<QPushButton>("frmC", "cmdCM")->toolTip(), QStringLiteral("M: store the text of C"));
    EXPECT_EQ(velmora::savedLanguage(), Language::English);
    EXPECT_EQ(QSettings(settings.file(), QSettings::IniFormat).value("ui/language").toString(), QStringLiteral("en"));
    // A window loaded afterwards opens in English too.
    click("frmMain", "cmdN");
    p.showForm("frmMatB");
    QApplication::processEvents();
    EXPECT_EQ(form("frmMatB")->windowTitle(), QStringLiteral("Matrix B"));

    ja->trigger();
    QApplication::processEvents();
    EXPECT_EQ(velmora::uiLanguage(), Language::Japanese);
    EXPECT_TRUE(ja->isChecked());
    EXPECT_EQ(widget<QPushButton>("frmMain", "cmdInverse")->text(), QStringLiteral("逆行列の計算"));
    EXPECT_EQ(form("frmMatB")->windowTitle(), QStringLiteral("行列 B の設定"));
    EXPECT_EQ(velmora::savedLanguage(), Language::Japanese);
}

// Where the language at start comes from: --lang, else VELMORA_LANG, else the
// settings, else Japanese; a name of no language counts as Japanese. The
// system locale plays no part.
TEST_F(LanguageTest, TheStartLanguageFollowsOptionVariableSettings) {
    const std::optional<Language> none;
    struct Case {
        std::optional<Language> option;
        const char* variable;  // nullptr: unset
        const char* saved;     // nullptr: nothing saved
        Language expected;
    } cases[] = {
        {none, nullptr, nullptr, Language::Japanese},
        {none, nullptr, "en", Language::English},
        {none, nullptr, "ja", Language::Japanese},
        {none, nullptr, "fr", Language::Japanese},
        {none, nullptr, "", Language::Japanese},
        {none, nullptr, "EN", Language::Japanese},
        {none, "en", nullptr, Language::English},
        {none, "en", "ja", Language::English},
        {none, "ja", "en", Language::Japanese},
        {none, "garbage", "en", Language::Japanese},
        {none, "", "en", Language::English},  // empty: not set
        {Language::Japanese, "en", "en", Language::Japanese},
        {Language::English, "ja", "ja", Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << (c.option ? velmora::languageCode(*c.option) : "-")
                                        << ", VELMORA_LANG " << (c.variable ? c.variable : "unset") << ", saved "
                                        << (c.saved ? c.saved : "nothing"));
        {
            QSettings s(settings.file(), QSettings::IniFormat);
            if (c.saved)
                s.setValue("ui/language", QString::fromLatin1(c.saved));
            else
                s.remove("ui/language");
        }
        LanguageVariable variable(c.variable);
        // The locale never counts.
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        EXPECT_EQ(velmora::startLanguage(c.option), c.expected);
        ::unsetenv("LC_ALL");
    }
}

// A settings file naming an unknown language: the windows are Japanese, as designed.
TEST_F(LanguageTest, AnUnknownSavedLanguageShowsJapanese) {
    QSettings(settings.file(), QSettings::IniFormat).setValue("ui/language", "xx");
    velmora::setUiLanguage(velmora::startLanguage(std::nullopt));
    QApplication::processEvents();
    EXPECT_EQ(velmora::uiLanguage(), Language::Japanese);
    EXPECT_EQ(widget<QPushButton>("frmMain", "cmdGauss")->text(), QStringLiteral("Gauss-Jordan法"));
    EXPECT_TRUE(menuAction("mnuLanguageJa")->isChecked());
}

// velmora --lang: ja and en are taken (the last one given), anything else is one
// line on standard error and status 2.
TEST(LanguageOption, LangTakesJaOrEnAndRefusesAnythingElse) {
    struct Case {
        std::vector<const char*> args;
        std::optional<int> status;
        std::optional<Language> language;
    } cases[] = {
        {{"velmora", "--lang", "en", "-platform", "offscreen"}, std::nullopt, Language::English},
        {{"velmora", "--lang=ja", "-platform", "offscreen"}, std::nullopt, Language::Japanese},
        {{"velmora", "--lang", "ja", "--lang=en", "-platform", "offscreen"}, std::nullopt, Language::English},
        {{"velmora", "-platform", "offscreen"}, std::nullopt, std::nullopt},
        {{"velmora", "--lang", "xx", "-platform", "offscreen"}, 2, std::nullopt},
        {{"velmora", "--lang=", "-platform", "offscreen"}, 2, std::nullopt},
        {{"velmora", "-platform", "offscreen", "--lang"}, 2, std::nullopt},
        {{"velmora", "--lang", "EN", "-platform", "offscreen"}, 2, std::nullopt},
    };
    for (auto& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        const int argc = static_cast<int>(c.args.size());
        ::testing::internal::CaptureStderr();
        const std::optional<int> status = velmora::earlyCommandLine(argc, argv.data());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        if (c.status) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_TRUE(err.starts_with("velmora: --lang: ")) << err;
        } else {
            EXPECT_EQ(err, "");
            EXPECT_EQ(velmora::languageOption(argc, argv.data()), c.language);
        }
    }
}

// Message boxes show the catalogue's English; the icon follows the message's kind.
TEST_F(EnglishTest, MessageAndQuestionBoxesAreInEnglish) {
    std::unique_ptr<QMessageBox> box(
        velmora::makeMessageBox(nullptr, velmora::msg::kNoInverse, velmora::msg::kTitle, velmora::Icon::None));
    EXPECT_EQ(box->text().toStdString(), velmora::msg::localize(velmora::msg::kNoInverse, Language::English));
    std::unique_ptr<QMessageBox> question(
        velmora::makeQuestionBox(nullptr, velmora::msg::kNoInverse, velmora::msg::kLoadTitle));
    EXPECT_EQ(question->windowTitle().toStdString(), velmora::msg::localize(velmora::msg::kLoadTitle, Language::English));
    EXPECT_EQ(question->findChild<QPushButton*>("yes")->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(question->findChild<QPushButton*>("no")->text(), QStringLiteral("&No"));
}

// The status line in English: the pieces of the catalogue in their places.
TEST_F(EnglishTest, TheStatusLineIsInTheLanguageOfTheWindows) {
    using velmora::msg::localize;
    const auto en = [](const char* piece) { return localize(piece, Language::English); };
    const std::string sizes = std::string("A: 2") + velmora::msg::kStatusRows + "3" + velmora::msg::kStatusCols + "、B: 1" +
                              velmora::msg::kStatusRows + "1" + velmora::msg::kStatusCols;
    EXPECT_EQ(velmora::localizedStatus(sizes).toStdString(),
              "A: 2" + en(velmora::msg::kStatusRows) + "3" + en(velmora::msg::kStatusCols) + ", B: 1" +
                  en(velmora::msg::kStatusRows) + "1" + en(velmora::msg::kStatusCols));
    const std::string note = std::string(velmora::msg::kStatusValueHead) + "B" + velmora::msg::kStatusValueOf + "1 2" +
                             velmora::msg::kStatusValueHolds + velmora::msg::kCliBlank + velmora::msg::kStatusValueRead +
                             "12" + velmora::msg::kStatusValueEnd;
    EXPECT_EQ(velmora::localizedStatus(sizes + "  " + note).toStdString(),
              velmora::localizedStatus(sizes).toStdString() + "  " + en(velmora::msg::kStatusValueHead) + "B" +
                  en(velmora::msg::kStatusValueOf) + "1 2" + en(velmora::msg::kStatusValueHolds) +
                  en(velmora::msg::kCliBlank) + en(velmora::msg::kStatusValueRead) + "12" +
                  en(velmora::msg::kStatusValueEnd));
    // As the main window shows it after a command has read A.
    type("frmMain", "rtxtA", "1\t2");
    click("frmMain", "cmdTrans");
    const QString line = widget<QLabel>("frmMain", "statusLine")->text();
    EXPECT_EQ(line.toStdString(), "A: 1" + en(velmora::msg::kStatusRows) + "2" + en(velmora::msg::kStatusCols));
    velmora::setUiLanguage(Language::Japanese);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);  // windows retranslate on posted events
    EXPECT_EQ(widget<QLabel>("frmMain", "statusLine")->text().toStdString(),
              std::string("A: 1") + velmora::msg::kStatusRows + "2" + velmora::msg::kStatusCols);
}

// Qt's own texts: English has Qt's built-in English, not the Japanese catalogue.
TEST_F(EnglishTest, QtsOwnTextsAreEnglish) {
    auto* e = widget<QPlainTextEdit>("frmMain", "rtxtA");
    e->setPlainText("1\t2");
    e->selectAll();
    std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    for (QAction* a : menu->actions()) EXPECT_FALSE(hasJapanese(a->text())) << a->text().toStdString();
    velmora::setUiLanguage(Language::Japanese);
    std::unique_ptr<QMenu> japanese(e->createStandardContextMenu());
    bool anyJapanese = false;
    for (QAction* a : japanese->actions()) anyJapanese = anyJapanese || hasJapanese(a->text());
    EXPECT_TRUE(anyJapanese) << "qtbase_ja is not installed (qt6-translations-l10n)";
}

// The graph's legend and its text alternative follow the language at once; a
// report window, written in the language chosen before, closes rather than
// show two languages; the progress dialog names the command as its button does.
TEST_F(LanguageTest, GraphReportAndProgressFollowTheLanguage) {
    p.setTextA("1\t2\t3\t4\t5");
    p.setTextB("2\t1\t4\t3\t6");
    p.dispatch("frmMain.mnuGraphAB", velmora::Event::Click);
    QApplication::processEvents();
    auto* s = widget<velmora::GraphSurface>("frmGraph", "picGraph");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->legend().size(), 2u);
    auto* b = widget<velmora::MatrixTextEdit>("frmMain", "rtxtB");
    openMenu(b, "mnuReportFraction");
    auto* fractions = form("frmMain")->findChild<velmora::ReportWindow*>("frmFractionB");
    ASSERT_NE(fractions, nullptr);
    EXPECT_TRUE(fractions->isVisible());

    velmora::setUiLanguage(Language::English);
    QApplication::processEvents();
    EXPECT_EQ(s->legend()[0].text, QStringLiteral("Regression of B on A"));
    EXPECT_EQ(s->legend()[1].text, QStringLiteral("Regression of A on B"));
    EXPECT_TRUE(s->accessibleDescription().startsWith(QStringLiteral("Scatter plot of A and B, 5 points.")))
        << s->accessibleDescription().toStdString();
    EXPECT_FALSE(hasJapanese(s->accessibleDescription()));
    EXPECT_FALSE(fractions->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed windows are deleted
    EXPECT_EQ(form("frmMain")->findChild<velmora::ReportWindow*>("frmFractionB"), nullptr);
    std::unique_ptr<QMenu> graphMenu(s->createContextMenu());
    for (QAction* a : graphMenu->actions()) EXPECT_FALSE(hasJapanese(a->text())) << a->text().toStdString();
    // opened again: an English title and buttons
    openMenu(b, "mnuReportFraction");
    fractions = form("frmMain")->findChild<velmora::ReportWindow*>("frmFractionB");
    ASSERT_NE(fractions, nullptr);
    EXPECT_EQ(fractions->windowTitle().toStdString(),
              velmora::msg::localize(velmora::msg::kMenuFractions, Language::English) + " - B");
    EXPECT_EQ(fractions->findChild<QPushButton*>("cmdCopy")->text(), QStringLiteral("Copy"));
    EXPECT_EQ(fractions->findChild<QPushButton*>("cmdClose")->text(), QStringLiteral("Close"));
    fractions->close();

    EXPECT_EQ(velmora::commandName("frmMain.cmdInverse"), "Inverse");
    EXPECT_EQ(velmora::commandName("frmMain.mnuFileLoad"), "Open File...");
    EXPECT_EQ(velmora::commandName("frmC.txtT"), "A=tB+(1-t)C");
    velmora::setUiLanguage(Language::Japanese);
    QApplication::processEvents();
    EXPECT_EQ(velmora::commandName("frmMain.cmdInverse"), "逆行列の計算");
    EXPECT_EQ(velmora::commandName("frmMain.mnuFileLoad"), "ファイルの読み込み");
    EXPECT_EQ(s->legend()[0].text, QStringLiteral("B の A への回帰直線"));
}
