#pragma once
// The program's message and question boxes, and the presenters through which
// the desk shows them (tests replace the presenters).

#include <functional>
#include <string>

#include "core/errors.h"

class QMessageBox;
class QWidget;

namespace velmora {

// Shows a message box. The desktop shows a modal QMessageBox; tests replace it.
using MessagePresenter = std::function<void(QWidget* parent, const std::string& text, const std::string& title, Icon icon)>;

// The program's message box: modal when run, one OK button, wide enough for its
// title. The text and title are the catalogue's Japanese, shown in the language of the windows.
QMessageBox* makeMessageBox(QWidget* parent, const std::string& text, const std::string& title, Icon icon);

// Asks a question with はい and いいえ (Yes and No in English); true for はい. Tests replace it.
using QuestionPresenter = std::function<bool(QWidget* parent, const std::string& question, const std::string& title)>;

// The program's question box: はい and いいえ, いいえ the default and the Escape key.
QMessageBox* makeQuestionBox(QWidget* parent, const std::string& question, const std::string& title);

}  // namespace velmora
