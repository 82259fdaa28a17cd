// velmora-graph-png FILE.png: draws one graph pass, read as JSON from standard
// input, with the desktop application's own graph renderer and saves it as a
// PNG image (written to a new file, then put in place). velmora-cli runs it for
// --image FILE.png, so that velmora-cli itself needs no Qt.
// Exit status: 0 written, 2 bad input, 3 the file could not be written.

#include <QApplication>
#include <QSaveFile>
#include <QWidget>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/cli_output.h"
#include "ui/graph_window.h"
#include "ui/widget_support.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // Never shown: the offscreen platform also fixes the resolution at 96 dots per inch.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<velmora::GraphOp> ops;
    try {
        ops = velmora::cli::graphOpsFromJson(std::string(std::istreambuf_iterator<char>(std::cin), {}));
    } catch (const std::exception&) {
        return 2;
    }
    QWidget window;  // the client area of the graph window
    window.setFont(velmora::gothicFont(9.75));
    velmora::GraphSurface surface(nullptr, &window);
    surface.setObjectName("picGraph");
    surface.present(ops);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) return 3;
    if (!surface.image().save(&file, "PNG")) {
        file.cancelWriting();
        return 3;
    }
    return file.commit() ? 0 : 3;
}
