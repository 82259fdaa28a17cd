/*
 * Draws a graph from a list of graph operations, keeps its text labels clear of the axes and of
 * each other, describes the graph for assistive technology, and exports the picture as a PNG file
 * or to the clipboard. present() takes the operations, moves the surface and its sibling widgets
 * for each Place operation, then stores the list and derives the extra dots, the label boxes and
 * the legend from it. paint() draws into any QPainter, so the widget and image() both use it and
 * the saved picture matches the screen. All positions arrive in twips and are scaled by the
 * screen's logical DPI; labels_ is indexed in the order of the Text operations, in both
 * placeLabels() and paint().
 */
#include "ui/graph_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <memory>

#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"
#include "ui/widget_support.h"

namespace velmora {

namespace {

// The factor twipsToPixels applies, unrounded, for drawing at fractional positions.
double pixelsPerTwip() {
    // Without a primary screen 96 dpi is assumed. At 96 dpi a twip is 96/1440 ≈ 0.0667 pixel, so
    // 15 twips make one pixel.
    double dpi = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
    return dpi / 1440.0;
}

QColor qcolor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// Cuts the line a-b to the part inside r (Liang-Barsky). False when no part is inside.
bool clipLine(QPointF& a, QPointF& b, const QRectF& r) {
    // Works on the line as a + t·(b − a). Each edge narrows the range [t0, t1]. For example, with
    // a = (−10, 5), b = (10, 5) and r = (0, 0, 20, 20), dx = 20, the left edge raises t0 to 0.5,
    // and the result is (0, 5) to (10, 5).
    double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Far-apart ends can make the difference overflow to infinity. Halving both ends and the
    // rectangle keeps the same geometry with smaller numbers, and the result is doubled back.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {  // ends far apart: work on halves
        QPointF ha = a / 2, hb = b / 2;
        if (!clipLine(ha, hb, QRectF(r.topLeft() / 2, r.size() / 2))) return false;
        a = ha * 2;
        b = hb * 2;
        return true;
    }
    double t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {
        // p == 0: the line is parallel to this edge. It is kept only if it lies on the inner side
        // (q ≥ 0).
        if (p == 0) return q >= 0;
        const double t = q / p;
        // Negative p: the line enters through this edge, so t raises t0. Past t1, the line misses
        // the rectangle.
        if (p < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
        return true;
    };
    if (!edge(-dx, a.x() - r.left()) || !edge(dx, r.right() - a.x()) || !edge(-dy, a.y() - r.top()) ||
        !edge(dy, r.bottom() - a.y()))
        return false;
    // a is overwritten before b is computed, so the original start is kept.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// Empty when the dialog is cancelled or no file is chosen. The unique_ptr deletes the dialog on
// every return.
QString defaultChooser(QWidget* parent, const QString& suggested) {
    std::unique_ptr<QFileDialog> dialog(makeImageSaveDialog(parent, suggested));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().constFirst();
}

}  // namespace

// The caller owns the returned dialog. It opens in the folder of `suggested`, with that path's
// file name filled in and a PNG filter.
QFileDialog* makeImageSaveDialog(QWidget* parent, const QString& suggested) {
    auto* dialog = new QFileDialog(parent, GraphSurface::tr("画像を保存"), QFileInfo(suggested).path(),
                                   GraphSurface::tr("PNG 画像 (*.png)"));
    dialog->setObjectName("imageSaveDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(QFileInfo(suggested).fileName());
    // Qt's own dialog, whose texts come from Qt's Japanese translation (or are
    // Qt's English); a desktop's native dialog would follow the desktop's language instead.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

GraphSurface::GraphSurface(Program* program, QWidget* parent)
    : QWidget(parent), program_(program), chooser_(defaultChooser) {
    // Filled with white by Qt before each paint; paint() fills white again for image().
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Measured from the parent (the area holding the surface) when there is one, in twips. For
// example, 600 px at 96 dpi gives 9000 twips.
double GraphSurface::innerWidth() const {
    const QWidget* holder = parentWidget() ? parentWidget() : this;
    return holder->width() / pixelsPerTwip();
}

double GraphSurface::innerHeight() const {
    const QWidget* holder = parentWidget() ? parentWidget() : this;
    return holder->height() / pixelsPerTwip();
}

void GraphSurface::present(const std::vector<GraphOp>& ops) {
    for (const auto& op : ops) {
        // Here only Place operations act. picGraph moves the surface itself, with negative sizes
        // clamped to 0. Any other name moves a direct child of the parent of that name, and a
        // negative width or height keeps that widget's current size.
        if (op.kind != GraphOpKind::Place) continue;
        if (op.text == "picGraph") {
            setGeometry(twipsToPixels(op.x), twipsToPixels(op.y), std::max(0, twipsToPixels(op.x2)),
                        std::max(0, twipsToPixels(op.y2)));
        } else if (QWidget* w = parentWidget() ? parentWidget()->findChild<QWidget*>(QString::fromStdString(op.text),
                                                                                      Qt::FindDirectChildrenOnly)
                                               : nullptr) {
            const int width = op.x2 < 0 ? w->width() : twipsToPixels(op.x2);
            const int height = op.y2 < 0 ? w->height() : twipsToPixels(op.y2);
            w->setGeometry(twipsToPixels(op.x), twipsToPixels(op.y), width, height);
        }
    }
    // Stored first, because placeLabels() and describeGraph() read ops_. The extra dots exist only
    // while there is graph data.
    ops_ = ops;
    extras_ = hasData() ? flatComplexDots(innerWidth(), innerHeight(), GraphView::data()) : std::vector<GraphOp>{};
    placeLabels();
    describeGraph();
    // Counts the calls of present().
    ++passes_;
    update();
}

namespace {

// A number as the program writes it, with the 0 before a leading point that a reader speaks.
QString number(double v) {
    // A leading point gets its zero: ".5" becomes "0.5" and "-.5" becomes "-0.5".
    QString t = QString::fromStdString(numText(v)).trimmed();
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1String("-."))) t.insert(1, QLatin1Char('0'));
    return t;
}

// "a·X + b" with the sign of b written out.
QString lineText(const char* y, const char* x, double slope, double intercept) {
    // A negative intercept is negated and written after " − ". For example, y "B", x "A",
    // intercept −2 gives "B = " + number(slope) + "A − " + number(2).
    const QString b = intercept < 0 ? QStringLiteral(" − ") + number(-intercept) : QStringLiteral(" + ") + number(intercept);
    return QStringLiteral("%1 = %2%3%4").arg(QLatin1String(y), number(slope), QLatin1String(x), b);
}

}  // namespace

// Both a red and a green line mean both regression lines are drawn; only then does the text name
// them and is a legend built. The description depends on graphTitle: "B" a correlation, "C" the
// complex plane, any other a graph of A. Without data the description is empty.
void GraphSurface::describeGraph() {
    legend_.clear();
    bool red = false, green = false;
    for (const auto& op : ops_)
        if (op.kind == GraphOpKind::Line) {
            red = red || op.color == kRed;
            green = green || op.color == kGreen;
        }
    const GraphData* d = hasData() ? &GraphView::data() : nullptr;
    QString description;
    if (d) {
        const QString points = tr("点の数 %1").arg(d->graphCount);
        if (d->graphTitle == "B") {
            description = tr("A と B の相関図、%1。").arg(points);
            if (red && green)
                description += tr("B の A への回帰直線 (赤) %1、A の B への回帰直線 (緑) %2。")
                                   .arg(lineText("B", "A", d->regBonASlope, d->regBonAIntercept),
                                        lineText("A", "B", d->regAonBSlope, d->regAonBIntercept));
        } else if (d->graphTitle == "C") {
            description = tr("A の複素平面図、%1。").arg(points);
        } else {
            description = tr("A のグラフ、%1。").arg(points);
        }
    }
    setAccessibleDescription(description);
    if (!(red && green)) return;
    // Top right of the surface, one line each: a swatch of the line's colour and its name.
    const QFontMetricsF metrics(font());
    const QString names[] = {tr("B の A への回帰直線"), tr("A の B への回帰直線")};
    const QColor colors[] = {qcolor(kRed), qcolor(kGreen)};
    // Legend layout: a 24×4 swatch centred in a line of font height + 2, with the right edge 4 px
    // inside the surface. For example, width 400 and text 100 wide give left = 400 − 142 − 4 =
    // 254, so the swatch starts at 260.
    const double swatch = 24, pad = 6, line = metrics.height() + 2;
    const double textWidth = std::max(metrics.horizontalAdvance(names[0]), metrics.horizontalAdvance(names[1]));
    const double left = width() - (pad + swatch + pad + textWidth + pad) - 4;
    for (int i = 0; i < 2; ++i) {
        const double y = 4 + pad + i * line;
        legend_.push_back({QRectF(left + pad, y + line / 2 - 2, swatch, 4), colors[i], names[i]});
    }
}

// Each Text operation gets a box at its position. Number labels are placed first, then names. Each
// label tries distances d = 0, 1, 2 … pixels in eight directions until its box lies on the surface
// and touches no axis or earlier label.
void GraphSurface::placeLabels() {
    const double k = pixelsPerTwip();
    const QFontMetricsF metrics(font());
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    // The axes (the black lines) are obstacles too; a gap of a pixel counts as touching.
    std::vector<QRectF> taken;
    for (const auto& op : ops_)
        if (op.kind == GraphOpKind::Line && op.color == kBlack)
            taken.push_back(QRectF(QPointF(op.x * k, op.y * k), QPointF(op.x2 * k, op.y2 * k)).normalized());
    labels_.clear();
    std::vector<std::size_t> order, names;  // numbers keep their places first; names move around them
    for (const auto& op : ops_) {
        if (op.kind != GraphOpKind::Text) continue;
        const QString text = QString::fromStdString(op.text);
        // The box's top-left is the operation's position. paint() puts the baseline at top +
        // ascent, so the box matches the drawn text.
        labels_.push_back(QRectF(QPointF(op.x * k, op.y * k), QSizeF(metrics.horizontalAdvance(text), metrics.height())));
        bool number = false;
        text.trimmed().toDouble(&number);
        (number ? order : names).push_back(labels_.size() - 1);
    }
    // Names after numbers, so numbers are moved least.
    order.insert(order.end(), names.begin(), names.end());
    auto free = [&](const QRectF& r) {
        if (!bounds.contains(r)) return false;
        // Growing the box by a pixel makes a gap of under a pixel count as touching.
        const QRectF grown = r.adjusted(-1, -1, 1, 1);
        for (const QRectF& t : taken)
            if (grown.intersects(t.adjusted(-0.5, -0.5, 0.5, 0.5))) return false;
        return true;
    };
    static const QPointF directions[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const int reach = std::max(width(), height());
    for (std::size_t i : order) {
        QRectF& r = labels_[i];
        // A label at a non-finite position is neither moved nor made an obstacle.
        if (!std::isfinite(r.x()) || !std::isfinite(r.y())) continue;
        bool placed = false;
        for (int d = 0; d <= reach && !placed; ++d)
            for (const QPointF& dir : directions) {
                const QRectF moved = r.translated(dir * d);
                if (free(moved)) {
                    r = moved;
                    placed = true;
                    break;
                }
                // At d = 0 every direction gives the same box, so only the first is tried.
                if (d == 0) break;
            }
        // The max with 0 keeps the clamp range valid when a label is wider or taller than the
        // surface; it then sits at 0.
        if (!placed)  // no room anywhere: at least on the surface
            r.moveTo(std::clamp(r.x(), 0.0, std::max(0.0, bounds.width() - r.width())),
                     std::clamp(r.y(), 0.0, std::max(0.0, bounds.height() - r.height())));
        // Each placed label is an obstacle for the labels after it.
        taken.push_back(r);
    }
}

// Walks ops_ in order. A Width operation sets the pen width for the lines and dots after it.
// Labels are taken from labels_ in the order of the Text operations. The extra dots and then the
// legend are drawn on top.
void GraphSurface::paint(QPainter& p) const {
    const double k = pixelsPerTwip();
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A point in twips names a pixel; drawing at its centre keeps 1-pixel lines sharp.
    p.translate(0.5, 0.5);
    const QFontMetricsF metrics(font());
    int width = 1;
    std::size_t label = 0;
    for (const auto& op : ops_) {
        // Room around the surface so that thick dots and lines at its edges are cut by the surface itself.
        const QRectF area = QRectF(rect()).adjusted(-width - 1, -width - 1, width + 1, width + 1);
        switch (op.kind) {
            // Shifted back by half a pixel to cover exactly the widget's pixels.
            case GraphOpKind::Clear: p.fillRect(QRectF(rect()).translated(-0.5, -0.5), Qt::white); break;
            case GraphOpKind::Text: {
                // Falls back to the unmoved position if labels_ has fewer boxes than there are
                // Text operations.
                const QRectF placed = label < labels_.size() ? labels_[label] : QRectF(op.x * k, op.y * k, 0, 0);
                ++label;
                const QPointF at(placed.x(), placed.y() + metrics.ascent());
                // Text is dropped only when far off the surface, 100000 px beyond it.
                if (!area.adjusted(-1e5, -1e5, 1e5, 1e5).contains(at)) break;
                p.setPen(Qt::black);
                p.setFont(font());
                p.drawText(at, QString::fromStdString(op.text));
                break;
            }
            case GraphOpKind::Line: {
                QPointF a(op.x * k, op.y * k), b(op.x2 * k, op.y2 * k);
                if (!clipLine(a, b, area)) break;
                p.setPen(QPen(qcolor(op.color), width, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(a, b);
                break;
            }
            case GraphOpKind::Dot: {
                const QPointF at(op.x * k, op.y * k);
                if (!area.contains(at)) break;
                // A width of 1 draws a single point; wider dots are filled circles.
                if (width <= 1) {
                    p.setPen(QPen(qcolor(op.color), 1));
                    p.drawPoint(at);
                } else {  // a filled dot `width` pixels across
                    p.setPen(Qt::NoPen);
                    p.setBrush(qcolor(op.color));
                    p.drawEllipse(at, width / 2.0, width / 2.0);
                    p.setBrush(Qt::NoBrush);
                }
                break;
            }
            case GraphOpKind::Width: width = std::max(1, op.px); break;
            case GraphOpKind::Place:
            case GraphOpKind::Move:
            case GraphOpKind::Message: break;
        }
    }
    const int dot = 6;
    p.setPen(Qt::NoPen);
    for (const auto& op : extras_) {
        const QPointF at(op.x * k, op.y * k);
        // Extra dots are drawn only when their centre is on the surface, with no margin.
        if (!QRectF(rect()).contains(at)) continue;
        p.setBrush(qcolor(op.color));
        p.drawEllipse(at, dot / 2.0, dot / 2.0);
    }
    if (!legend_.empty()) {
        // Undoes the half-pixel shift, and antialiasing is turned off, so the swatches fill whole
        // pixels.
        p.translate(-0.5, -0.5);
        const double pad = 6;
        // The box is the union of the padded first swatch and each entry's text area.
        QRectF box = legend_.front().swatch.adjusted(-pad, -pad, pad, pad);
        for (const auto& e : legend_)
            box = box.united(QRectF(e.swatch.right() + pad, e.swatch.center().y() - metrics.height() / 2,
                                    metrics.horizontalAdvance(e.text) + pad, metrics.height() + pad));
        p.setPen(QPen(QColor(128, 128, 128), 1));
        // Alpha 235: nearly opaque white, so lines under the legend still faintly show.
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(box);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& e : legend_) {
            p.fillRect(e.swatch, e.color);
            p.setPen(Qt::black);
            p.drawText(QPointF(e.swatch.right() + pad, e.swatch.center().y() - metrics.height() / 2 + metrics.ascent()),
                       e.text);
        }
    }
}

void GraphSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p);
}

// Sized by the device pixel ratio, so paint()'s logical coordinates cover it. For example, a
// 400×300 surface at ratio 2 gives an 800×600 image.
QImage GraphSurface::image() const {
    const qreal ratio = devicePixelRatioF();
    QImage img(size() * ratio, QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p);
    return img;
}

// False when the PNG cannot be written.
bool GraphSurface::saveImage(const QString& path) const { return image().save(path, "PNG"); }

void GraphSurface::copyImage() const {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setImage(image());
}

// The caller owns the menu; contextMenuEvent deletes it after exec returns.
QMenu* GraphSurface::createContextMenu() {
    auto* menu = new QMenu(this);
    QAction* save = menu->addAction(tr("画像を保存..."));
    save->setObjectName("actSaveImage");
    connect(save, &QAction::triggered, this, [this] { saveAs(); });
    QAction* copy = menu->addAction(tr("コピー"));
    copy->setObjectName("actCopyImage");
    connect(copy, &QAction::triggered, this, [this] { copyImage(); });
    return menu;
}

void GraphSurface::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The legend and the text alternative in the language of the windows.
    if (event->type() == QEvent::LanguageChange && !ops_.empty()) {
        describeGraph();
        update();
    }
}

void GraphSurface::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}

void GraphSurface::saveAs() {
    // Suggests graph.png in the program's appPath, or in the home folder without a program.
    const QString folder = program_ ? QString::fromStdString(program_->ws.appPath) : QDir::homePath();
    QString path = chooser_ ? chooser_(this, QDir(folder).filePath(QStringLiteral("graph.png"))) : QString();
    if (path.isEmpty()) return;
    // ".png" is added only when there is no suffix, e.g. "plot" becomes "plot.png". saveImage
    // writes PNG whatever the suffix.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    // Failure is reported through the program's message only when there is a program.
    if (!saveImage(path) && program_) program_->message(msg::kGraphSaveFailed, msg::kTitle, Icon::Exclamation);
}

}  // namespace velmora
