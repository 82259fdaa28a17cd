// Prototype: time of a click on the real main window until the result is shown.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "commands/register_all.h"
#include "core/mattext.h"
#include "core/program.h"
#include "ui/form_window.h"
#include "ui/qt_desk.h"
#include "ui/matrix_text_edit.h"

using namespace velmora;

static double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Registry registry;
    registerAll(registry);
    Workspace ws;
    QtDesk desk;
    Program p(ws, desk, registry);
    desk.attach(&p);
    desk.setMessagePresenter([](QWidget*, const std::string& t, const std::string&, Icon) { std::printf("msg %s\n", t.c_str()); });
    p.start("/tmp");
    ws.MatA.replace(1001, 1001);
    ws.memATate = ws.memAYoko = 1001;
    QApplication::processEvents();
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(-1, 1);
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        for (int j = 0; j < 1000; ++j) {
            if (j) text += '\t';
            appendNumText(text, u(rng));
        }
        text += "\r\n";
    }
    std::printf("text %zu bytes\n", text.size());
    p.setTextA(text);
    QApplication::processEvents();
    auto* e = desk.window("frmMain")->findChild<MatrixTextEdit*>("rtxtA");
    auto T = [](const char* what, auto f) { double c0 = cpuNow(); f(); std::printf("%-12s %.3f\n", what, cpuNow() - c0); };
    for (int r = 0; r < 2; ++r) {
    std::string got;
    T("fullText", [&] { got = e->fullText(); });
    T("toPlain", [&] { auto q = e->toPlainText(); });
    T("read", [&] { p.setMatA(); });
    T("copy", [&] { std::string c = got; });
    T("toWidget", [&] { auto q = toWidgetText(got); });
    QString q = toWidgetText(got);
    T("fromWidget", [&] { auto s = fromWidgetText(q); });
    T("toUtf8", [&] { auto s = q.toUtf8(); });
    T("setFull", [&] { e->setFullText(text, 0); });
    T("setFullG", [&] { e->setFullText(got, 7); });
    T("setPlain", [&] { e->setPlainText(q); });
    T("repaint", [&] { e->repaint(); });
    }
    if (getenv("PLAINLOOP")) { QString q = toWidgetText(text); for (int i = 0; i < 10; ++i) { e->setPlainText(q); e->repaint(); } return 0; }
    auto* b = desk.window("frmMain")->findChild<QPushButton*>("cmdTrans");
    for (int r = 0; r < 3; ++r) {
        const double c0 = cpuNow();
        auto w0 = std::chrono::steady_clock::now();
        b->click();
        QApplication::processEvents();
        desk.window("frmMain")->repaint();
        const double c1 = cpuNow();
        auto w1 = std::chrono::steady_clock::now();
        std::printf("trans cpu %.3f wall %.3f\n", c1 - c0, std::chrono::duration<double>(w1 - w0).count());
    }
}
