#pragma once
// The desktop application on the offscreen platform. A message box is recorded
// instead of shown, so no test ever blocks on a modal dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "commands/register_all.h"
#include "core/program.h"
#include "ui/form_window.h"
#include "ui/matrix_text_edit.h"
#include "ui/qt_desk.h"

namespace velmora::testing {

class GuiTest : public ::testing::Test {
protected:
    Registry registry;
    Workspace ws;
    QtDesk desk;
    Program p{ws, desk, registry};
    std::vector<std::string> messages;

    void SetUp() override {
        registerAll(registry);
        desk.attach(&p);
        desk.setMessagePresenter([this](QWidget*, const std::string& text, const std::string&, Icon) {
            messages.push_back(text);
        });
        p.start("/tmp");
        QApplication::processEvents();
    }
    void TearDown() override { QApplication::processEvents(); }

    FormWindow* form(const std::string& name) { return desk.window(name); }
    template <class T>
    T* widget(const std::string& formName, const std::string& name) {
        FormWindow* f = form(formName);
        if (!f) return nullptr;
        return f->findChild<T*>(QString::fromStdString(name));
    }
    void click(const std::string& formName, const std::string& name) {
        auto* b = widget<QWidget>(formName, name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void type(const std::string& formName, const std::string& name, const QString& text) {
        auto* w = widget<QWidget>(formName, name);
        ASSERT_NE(w, nullptr) << name;
        w->setFocus();
        // keyClicks cannot send TAB and line ends: send them as keys
        QString run;
        auto flush = [&] {
            if (!run.isEmpty()) QTest::keyClicks(w, run);
            run.clear();
        };
        for (QChar c : text) {
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                flush();
                QTest::keyClick(w, c == QLatin1Char('\t') ? Qt::Key_Tab : Qt::Key_Return);
            } else {
                run += c;
            }
        }
        flush();
    }
    QString plain(const std::string& formName, const std::string& name) {
        auto* e = widget<QPlainTextEdit>(formName, name);
        return e ? e->toPlainText() : QString("<missing>");
    }
};

}  // namespace velmora::testing
