// The texts of a window: captions and menus in the language of the windows,
// the status line, labels as the program set them, and what assistive
// technology and the keyboard need (accessible names, buddies, shortcuts).

#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <tuple>

#include "core/language.h"
#include "ui/form_window.h"
#include "ui/translation.h"

namespace velmora {

namespace {

// Standard shortcuts of menu items, shown in the menus.
struct MenuShortcut {
    // The object name of a menu action. One table serves every form: describe() sets a shortcut
    // only where this name resolves to a QAction in the window.
    const char* item;
    QKeyCombination keys;
};
constexpr MenuShortcut kMenuShortcuts[] = {
    {"mnuFileLoad", Qt::CTRL | Qt::Key_O},
    {"mnuFileSave", Qt::CTRL | Qt::Key_S},
    {"mnuFileEnd", Qt::CTRL | Qt::Key_Q},
    {"mnuHelpHelp", QKeyCombination(Qt::Key_F1)},
};

// Names for assistive technology where the caption alone does not say what a
// control is; text boxes without an entry here take the caption of their label.
struct AccessibleName {
    // The form name is compared with def_.name. The name is marked with QT_TRANSLATE_NOOP in the
    // form's context, so retranslate() can pass it through translated(form, name).
    const char* form;
    const char* control;
    const char* name;
};
// retranslate() applies these after the buddy names, so an entry here overrides the name a label
// gives. For example, rtxtA is named "行列 A" even though lblA is its buddy.
constexpr AccessibleName kAccessibleNames[] = {
    {"frmMain", "rtxtA", QT_TRANSLATE_NOOP("frmMain", "行列 A")},
    {"frmMain", "rtxtB", QT_TRANSLATE_NOOP("frmMain", "行列 B")},
    {"frmMain", "txtN", QT_TRANSLATE_NOOP("frmMain", "N")},
    {"frmMain", "picArrow", QT_TRANSLATE_NOOP("frmMain", "N 乗の入力を閉じる")},
    {"frmMain", "cmdAM", QT_TRANSLATE_NOOP("frmMain", "M (行列 A を記憶)")},
    {"frmMain", "cmdMA", QT_TRANSLATE_NOOP("frmMain", "RM (記憶を行列 A へ)")},
    {"frmMain", "cmdBM", QT_TRANSLATE_NOOP("frmMain", "M (行列 B を記憶)")},
    {"frmMain", "cmdMB", QT_TRANSLATE_NOOP("frmMain", "RM (記憶を行列 B へ)")},
    {"frmC", "rtxtC", QT_TRANSLATE_NOOP("frmC", "行列 C")},
    {"frmC", "txtT", QT_TRANSLATE_NOOP("frmC", "t")},
    {"frmC", "cmdCM", QT_TRANSLATE_NOOP("frmC", "M (行列 C を記憶)")},
    {"frmC", "cmdMC", QT_TRANSLATE_NOOP("frmC", "RM (記憶を行列 C へ)")},
    {"frmLoad", "dirLoad", QT_TRANSLATE_NOOP("frmLoad", "フォルダー")},
    {"frmLoad", "fileLoad", QT_TRANSLATE_NOOP("frmLoad", "ファイル")},
    {"frmSave", "txtFname", QT_TRANSLATE_NOOP("frmSave", "ファイル名")},
    {"frmSave", "dirSave", QT_TRANSLATE_NOOP("frmSave", "フォルダー")},
    {"frmSave", "fileSave", QT_TRANSLATE_NOOP("frmSave", "ファイル")},
    {"frmGraph", "picGraph", QT_TRANSLATE_NOOP("frmGraph", "グラフ")},
};

// Labels that name a control: the label is its buddy.
struct Buddy {
    // Both names are object names in the same form. Each pair is used twice: describe() sets the
    // buddy, and retranslate() gives the control its label's text as its accessible name.
    const char* form;
    const char* label;
    const char* control;
};
// The "control" side may itself be a label (Label1 with lblMatASize). setBuddy takes any QWidget,
// so that label then takes Label1's text as its accessible name.
constexpr Buddy kBuddies[] = {
    {"frmMain", "lblA", "rtxtA"},          {"frmMain", "lblB", "rtxtB"},
    {"frmMain", "lblN", "txtN"},           {"frmC", "lblC", "rtxtC"},
    {"frmC", "lblT", "txtT"},              {"frmMatA", "lblMatATate", "txtATate"},
    {"frmMatA", "lblMatAYoko", "txtAYoko"}, {"frmMatA", "Label1", "lblMatASize"},
    {"frmMatB", "Label1(0)", "txtBTate"},  {"frmMatB", "Label1(1)", "txtBYoko"},
    {"frmMatB", "Label1(2)", "lblMatBSize"}, {"frmMatC", "lblCTate", "txtMatCTate"},
    {"frmMatC", "lblCYoko", "txtMatCYoko"}, {"frmMatC", "lblCSize", "lblMatCSize"},
    {"frmSave", "lblFname", "txtFname"},
};

}  // namespace

// Each call adds another returnPressed connection and another QShortcut for Escape, so repeated
// calls stack them. Shortcuts come from the shared table in every form; buddies and the save
// dialog's Enter only in their own form.
void FormWindow::describe() {
    const std::string form = def_.name;
    for (const auto& s : kMenuShortcuts)
        if (auto* a = qobject_cast<QAction*>(control(s.item))) a->setShortcut(QKeySequence(s.keys));
    for (const auto& b : kBuddies)
        if (form == b.form)
            if (auto* l = qobject_cast<QLabel*>(control(b.label)))
                if (auto* w = qobject_cast<QWidget*>(control(b.control))) l->setBuddy(w);
    // Enter in the name box of the save dialog is OK.
    if (form == "frmSave")
        if (auto* name = qobject_cast<QLineEdit*>(control("txtFname")))
            if (auto* ok = qobject_cast<QPushButton*>(control("cmdOK")))
                connect(name, &QLineEdit::returnPressed, ok, [ok] {
                    // Only an enabled OK is clicked, so Enter does no more than a mouse click on
                    // OK could.
                    if (ok->isEnabled()) ok->click();
                });
    // Escape is Cancel in a dialog, and closes the About box.
    QPushButton* escape = qobject_cast<QPushButton*>(control("cmdCancel"));
    // The About box has no Cancel, so its OK takes Escape. Any other form without cmdCancel gets
    // no Escape shortcut at all.
    if (!escape && form == "frmMe") escape = qobject_cast<QPushButton*>(control("cmdOK"));
    if (escape) {
        // The shortcut is parented to this window, so with QShortcut's default window context it
        // acts only while this window is active, and it is deleted with the window.
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(shortcut, &QShortcut::activated, escape, [escape] {
            if (escape->isEnabled()) escape->click();
        });
    }
}

// The menu and its menu action share the object name mnuLanguage. findChild<QMenu*> in
// retranslate() filters by type, so it finds the menu. The title is left empty here and set by
// retranslate().
void FormWindow::addLanguageMenu(QMenu* before) {
    auto* languages = new QMenu(this);
    languages->setObjectName("mnuLanguage");
    languages->menuAction()->setObjectName("mnuLanguage");
    if (before)
        menuBar_->insertMenu(before->menuAction(), languages);
    else
        menuBar_->addMenu(languages);
    // Exclusive, so checking one language unchecks the other.
    auto* group = new QActionGroup(languages);
    group->setExclusive(true);
    // Each language by its own name, in either language, so that whoever cannot
    // read the one shown still finds theirs.
    for (auto [name, text, language] : {std::tuple{"mnuLanguageJa", "日本語", Language::Japanese},
                                        std::tuple{"mnuLanguageEn", "English", Language::English}}) {
        // The text is not passed through tr(): each language keeps its own name in either language
        // of the windows.
        QAction* a = languages->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(uiLanguage() == language);
        group->addAction(a);
        // saveLanguage runs on every trigger, even for the language already shown. setUiLanguage
        // is called only when the language actually changes.
        connect(a, &QAction::triggered, this, [this, language] {
            if (host_.commandRunning()) return;
            saveLanguage(language);
            if (uiLanguage() != language) setUiLanguage(language);
        });
    }
}

// title_ keeps the untranslated caption, so retranslate() can translate it again after a language
// change.
void FormWindow::setSourceTitle(const std::string& title) {
    title_ = title;
    setWindowTitle(translated(def_.name.c_str(), title_));
}

void FormWindow::setProgramText(QLabel* label, const std::string& text) {
    // The raw text is kept in the "programText" property. labelText() and retranslate() read it
    // back, so the localized text on screen is never used as a source.
    label->setProperty("programText", QString::fromStdString(text));
    label->setText(localized(text));
}

// Order of sources: the program's text; else the caption from the layout table for the control of
// the same name (the first match, untranslated); else the text shown. For example, lblA never set
// by the program gives lblA's layout caption.
std::string FormWindow::labelText(const QLabel* label) const {
    const QVariant set = label->property("programText");
    if (set.isValid()) return set.toString().toStdString();
    for (const auto& c : def_.controls)
        if (label->objectName() == QLatin1String(c.name.c_str())) return c.caption;
    return label->text().toStdString();
}

void FormWindow::showStatus() {
    // Windows without a status line do nothing here.
    if (!statusLine_) return;
    statusLine_->setText(localizedStatus(status_));
    // The tooltip repeats the line, so its whole text can be read there.
    statusLine_->setToolTip(statusLine_->text());
}

// Every shown text is rebuilt from its kept source: title_, programText, layout captions, the
// "summary" property and status_. Buddy names are set after the captions are translated, so they
// read label text that is already in the current language.
void FormWindow::retranslate() {
    const char* form = def_.name.c_str();
    setWindowTitle(translated(form, title_));
    for (const auto& c : def_.controls) {
        QObject* object = control(c.name);
        // Controls of the layout table that the window lacks are skipped.
        if (!object) continue;
        if (auto* l = qobject_cast<QLabel*>(object)) {
            // A label the program never set and whose caption is empty keeps its current text.
            if (l->property("programText").isValid())
                l->setText(localized(l->property("programText").toString().toStdString()));
            else if (!c.caption.empty())
                l->setText(translated(form, c.caption));
        } else if (auto* b = qobject_cast<QPushButton*>(object)) {
            b->setText(translated(form, c.caption));
        } else if (auto* a = qobject_cast<QAction*>(object); a && c.kind != Kind::Separator) {
            a->setText(translated(form, c.caption));
            // A menu's QAction and its QMenu share the control name. findChild<QMenu*> picks the
            // menu, so its title follows the translated action text.
            if (c.kind == Kind::Menu)
                if (auto* m = findChild<QMenu*>(QString::fromStdString(c.name))) m->setTitle(a->text());
        }
        // The command's summary (kept by wire): tooltip and accessible description.
        const QVariant source = object->property("summary");
        if (!source.isValid()) continue;
        // The key joins form and control, for example "frmMain.cmdAM".
        const QString summary = commandSummary(def_.name + "." + c.name, source.toString().toStdString());
        // Widgets show the summary as tooltip and accessible description; menu actions as tooltip
        // and status tip.
        if (auto* w = qobject_cast<QWidget*>(object)) {
            w->setToolTip(summary);
            w->setAccessibleDescription(summary);
        } else if (auto* a = qobject_cast<QAction*>(object)) {
            a->setToolTip(summary);
            a->setStatusTip(summary);
        }
    }
    // Accessible names: a labelled control takes its label's caption, unless named below.
    for (const auto& b : kBuddies)
        if (def_.name == b.form)
            if (auto* l = qobject_cast<QLabel*>(control(b.label)))
                if (auto* w = qobject_cast<QWidget*>(control(b.control))) w->setAccessibleName(l->text().trimmed());
    // Runs after the buddy pass, so these names replace the label-derived ones.
    for (const auto& n : kAccessibleNames)
        if (def_.name == n.form)
            if (auto* w = qobject_cast<QWidget*>(control(n.control))) w->setAccessibleName(translated(form, n.name));
    // Only the window that has the language menu. The checks are set again because the language
    // may have been changed from another window.
    if (auto* languages = findChild<QMenu*>("mnuLanguage")) {
        languages->setTitle(tr("表示言語(&L)"));
        if (auto* a = findChild<QAction*>("mnuLanguageJa")) a->setChecked(uiLanguage() == Language::Japanese);
        if (auto* a = findChild<QAction*>("mnuLanguageEn")) a->setChecked(uiLanguage() == Language::English);
    }
    // The status line last, from status_ as the program gave it.
    showStatus();
}

}  // namespace velmora
