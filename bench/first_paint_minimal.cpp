// The yardstick of the desktop's start-up (bench/first_paint.py): a minimal
// Qt 6 Widgets window of the main window's size with one label, shown as soon
// as the application exists.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Velmora")));
    window.resize(744, 479);  // frmMain: 11160 x 7185 twips
    window.show();
    return app.exec();
}
