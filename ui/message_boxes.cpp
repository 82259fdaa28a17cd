#include "ui/message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "core/messages.h"
#include "ui/translation.h"

namespace velmora {

QMessageBox* makeMessageBox(QWidget* parent, const std::string& text, const std::string& title, Icon icon) {
    // The icon asked for; a note (a result was shown, and the note qualifies
    // it) has the information icon.
    const QMessageBox::Icon shown = icon == Icon::Exclamation                 ? QMessageBox::Warning
                                    : msg::kindOf(text) == msg::Kind::Note ? QMessageBox::Information
                                                                           : QMessageBox::NoIcon;
    // The catalogue's texts in the language of the windows; the kind above is the Japanese text's.
    auto* box = new QMessageBox(shown, localized(title), localized(text), QMessageBox::Ok, parent);
    box->setObjectName("messageBox");
    // A box is as wide as its text, which can be narrower than its title ("ファイルエラー"
    // under "ファイル読み込み"): room for the whole title beside the window's own buttons.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int titleWidth = metrics.horizontalAdvance(box->windowTitle()) * 5 / 4 + 140;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                      1, grid->columnCount());
    return box;
}

QMessageBox* makeQuestionBox(QWidget* parent, const std::string& question, const std::string& title) {
    auto* box = new QMessageBox(QMessageBox::Question, localized(title), localized(question), QMessageBox::NoButton,
                                parent);
    box->setObjectName("questionBox");
    QPushButton* yes = box->addButton(QCoreApplication::translate("velmora::QtDesk", "はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QCoreApplication::translate("velmora::QtDesk", "いいえ(&N)"), QMessageBox::NoRole);
    yes->setObjectName("yes");
    no->setObjectName("no");
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    return box;
}

}  // namespace velmora
