#pragma once
// The drawing surface of the graph window. It shows a drawing pass by
// replaying its operations with a painter (antialiased, twips scaled to
// pixels), keeps them so that uncovering the window redraws the same picture,
// and offers the picture as a PNG file or on the clipboard.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

#include "graph/graph_view.h"

class QFileDialog;
class QMenu;

namespace velmora {

class Program;

// The dialog that chooses the file for "画像を保存..."; the caller owns it.
QFileDialog* makeImageSaveDialog(QWidget* parent, const QString& suggested);

class GraphSurface : public QWidget, public GraphView {
    Q_OBJECT
public:
    // Chooses the file for "画像を保存..."; an empty result cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    GraphSurface(Program* program, QWidget* parent);

    // The inner size of the window that holds the surface, twips.
    double innerWidth() const override;
    double innerHeight() const override;
    void present(const std::vector<GraphOp>& ops) override;

    int passes() const { return passes_; }
    // Where the texts of the last pass are drawn, pixels, in the order of its
    // text operations: moved, where needed, so that none touches another or
    // an axis and none leaves the surface.
    const std::vector<QRectF>& labelRects() const { return labels_; }
    // Dots the pass leaves out but the surface shows (points of a complex-plane
    // diagram on one line parallel to an axis), twips.
    const std::vector<GraphOp>& extraDots() const { return extras_; }
    const std::vector<GraphOp>& lastPass() const { return ops_; }

    // The legend of a correlation diagram that shows both regression lines:
    // each entry's colour swatch (pixels on the surface) and colour; empty
    // when no legend is drawn. The legend is the desktop's own: it is not an
    // operation of the pass.
    struct LegendEntry {
        QRectF swatch;
        QColor color;
        QString text;
    };
    const std::vector<LegendEntry>& legend() const { return legend_; }

    // The picture as it is drawn on the surface.
    QImage image() const;
    bool saveImage(const QString& path) const;
    void copyImage() const;
    // The context menu ("画像を保存...", "コピー"); the caller owns it.
    QMenu* createContextMenu();
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paint(QPainter& painter) const;
    void placeLabels();
    // The legend entries for the last pass, and the text alternative of the graph.
    void describeGraph();
    void saveAs();

    Program* program_;
    std::vector<GraphOp> ops_;
    std::vector<GraphOp> extras_;
    std::vector<QRectF> labels_;
    std::vector<LegendEntry> legend_;
    int passes_ = 0;
    FileChooser chooser_;
};

}  // namespace velmora
