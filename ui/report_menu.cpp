/*
 * Adds the report items to the right-click menu of a matrix area: a fractions view, copies as
 * LaTeX, Markdown and CSV, and, for B and C only, a steps view. addReportItems reads the area's
 * letter from its object name, appends each item through addItem, which gives it an access key,
 * and connects it to a lambda that holds a QPointer to the area. copyAs renders the area's full
 * text to the clipboard. showFractions and showSteps build a text and open it in a ReportWindow
 * whose object name picks the window that is reused.
 */
#include "ui/report_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/messages.h"
#include "core/program.h"
#include "report/render.h"
#include "report/steps.h"
#include "ui/matrix_text_edit.h"
#include "ui/report_window.h"
#include "ui/translation.h"

namespace velmora {

namespace {

// 'A', 'B' or 'C' from the area's control name.
char areaLetter(const MatrixTextEdit* area) {
    const QString n = area->objectName();
    // Only a five-character name starting with "rtxt" yields a letter: "rtxtB" gives 'B', while
    // "rtxtAB" or "txtA" gives '?', which addReportItems turns away.
    return n.size() == 5 && n.startsWith("rtxt") ? n.at(4).toLatin1() : '?';
}

void copyAs(MatrixTextEdit* area, Program* p, const char* fmt) {
    // Without a program the list is never treated as complex.
    const bool complex = p && report::writesComplexList(p->lastCommand, areaLetter(area));
    try {
        const std::string text = report::renderAs(fmt, area->fullText(), complex);
        QApplication::clipboard()->setText(QString::fromStdString(text));
    } catch (const CommandError& e) {
        // On a CommandError the clipboard keeps its old text; with no program the error is
        // dropped.
        if (p) p->message(e.what());
    }
}

void showFractions(MatrixTextEdit* area) {
    const QString title = QStringLiteral("%1 - %2").arg(localized(msg::kMenuFractions)).arg(QChar(areaLetter(area)));
    std::string text;
    try {
        const report::Table t = report::splitMatrixText(area->fullText());
        text = report::fractionTable(t);
        if (t.hasText) text += "\n" + msg::localize(msg::kReportTextCells, uiLanguage()) + "\n";
    } catch (const CommandError& e) {
        // The error text takes the place of the table, so the window still opens.
        text = msg::localize(e.what(), uiLanguage());
    }
    // The name ends in the area's letter (frmFractionA, frmFractionB, frmFractionC), so each area
    // has its own fractions window, reused by ReportWindow::show.
    ReportWindow::show(area, QStringLiteral("frmFraction%1").arg(QChar(areaLetter(area))), title,
                       QString::fromStdString(text));
}

void showSteps(MatrixTextEdit* area, Program& p, report::StepsCommand command) {
    // The steps are replayed from the program's texts of A and B, not taken from the area, so they
    // can differ from what the area shows.
    const report::Steps s =
        report::recordSteps(command, p.textA(), p.textB(), report::capacitiesOf(p.ws));
    std::string text = report::stepsText(s, uiLanguage());
    // The notice is prepended only when the record was kept whole and the replayed result differs
    // from the area's text.
    if (!s.record.tooLarge && s.result != area->fullText())
        text = msg::localize(msg::kStepsChanged, uiLanguage()) + "\n\n" + text;
    // The captions of the commands' buttons.
    static const char* names[] = {"Gauss-Jordan法", "逆行列の計算", "AX=B の解"};
    // names is indexed by the command's enum value, so its order must follow StepsCommand.
    const QString title = QStringLiteral("%1 - %2")
                              .arg(localized(msg::kMenuSteps))
                              .arg(translated("frmMain", names[static_cast<int>(command)]));
    // B and C share one steps window per main window, because the name has no letter.
    ReportWindow::show(area, QStringLiteral("frmSteps"), title, QString::fromStdString(text));
}

// Access keys of the items; the text area's own items use U, R, T, C, P, D and A.
struct AccessKey {
    const char* name;
    char key;
};
constexpr AccessKey kAccessKeys[] = {
    {"mnuReportFraction", 'F'}, {"mnuCopyLatex", 'L'}, {"mnuCopyMarkdown", 'M'},
    {"mnuCopyCsv", 'V'},        {"mnuReportSteps", 'S'},
};

QAction* addItem(QMenu* menu, const char* caption, const char* name) {
    QString text = localized(caption);
    for (const AccessKey& k : kAccessKeys) {
        if (std::string_view(k.name) != name) continue;
        // English marks the key's letter in the caption where it has one.
        const qsizetype at = uiLanguage() == Language::English ? text.indexOf(QLatin1Char(k.key), 0, Qt::CaseInsensitive) : -1;
        if (at >= 0)
            text.insert(at, QLatin1Char('&'));
        else
            text += QStringLiteral("(&%1)").arg(QLatin1Char(k.key));
    }
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

}  // namespace

void addReportItems(QMenu* menu, MatrixTextEdit* area, Program* p) {
    const char letter = areaLetter(area);
    // The menus of other areas get no report items.
    if (letter != 'A' && letter != 'B' && letter != 'C') return;
    // Each lambda checks the guard, so an item triggered after the area is deleted does nothing.
    // Passing area as the context ties each connection to the area.
    QPointer<MatrixTextEdit> guard(area);
    menu->addSeparator();
    QObject::connect(addItem(menu, msg::kMenuFractions, "mnuReportFraction"), &QAction::triggered, area,
                     [guard] { if (guard) showFractions(guard); });
    QObject::connect(addItem(menu, msg::kMenuCopyLatex, "mnuCopyLatex"), &QAction::triggered, area,
                     [guard, p] { if (guard) copyAs(guard, p, "latex"); });
    QObject::connect(addItem(menu, msg::kMenuCopyMarkdown, "mnuCopyMarkdown"), &QAction::triggered, area,
                     [guard, p] { if (guard) copyAs(guard, p, "markdown"); });
    QObject::connect(addItem(menu, msg::kMenuCopyCsv, "mnuCopyCsv"), &QAction::triggered, area,
                     [guard, p] { if (guard) copyAs(guard, p, "csv"); });
    // Area A has no steps item, because the steps commands write only B or C.
    if (letter == 'A') return;

    // The steps of the last elimination command that writes this area.
    std::optional<report::StepsCommand> command;
    if (p) {
        const auto c = report::stepsCommand(p->lastCommand);
        // Axb writes C and the other commands write B, so a command is kept only when its target
        // is this area; Axb in B's menu leaves the item disabled.
        if (c && (*c == report::StepsCommand::Axb) == (letter == 'C')) command = c;
    }
    QAction* steps = addItem(menu, msg::kMenuSteps, "mnuReportSteps");
    steps->setEnabled(command.has_value());
    if (command)
        QObject::connect(steps, &QAction::triggered, area, [guard, p, c = *command] { if (guard) showSteps(guard, *p, c); });
}

}  // namespace velmora
