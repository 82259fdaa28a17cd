#include "ui/form_window.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/program.h"
#include "files/files.h"
#include "ui/command_button.h"
#include "ui/file_lists.h"
#include "ui/graph_window.h"
#include "ui/matrix_text_edit.h"
#include "ui/report_menu.h"
#include "ui/translation.h"
#include "ui/widget_support.h"

namespace velmora {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

namespace {

// Runs a handler when a widget receives the input focus.
class FocusFilter : public QObject {
public:
    FocusFilter(QObject* parent, std::function<void()> onFocus) : QObject(parent), onFocus_(std::move(onFocus)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) onFocus_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onFocus_;
};

// Runs a handler once, when a widget is first shown (before it is painted).
class FirstShowFilter : public QObject {
public:
    FirstShowFilter(QObject* parent, std::function<void()> onShow) : QObject(parent), onShow_(std::move(onShow)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && onShow_) {
            std::function<void()> run = std::move(onShow_);
            onShow_ = nullptr;
            run();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onShow_;
};

QPixmap aboutPicture(QSize size) {
    QPixmap pm(size);
    pm.fill(QColor(236, 242, 250));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 140), 3));
    const int w = size.width(), h = size.height();
    const int l = w / 6, r = w - w / 6, t = h / 4, b = h - h / 4;
    p.drawLine(l, t, l, b);
    p.drawLine(l, t, l + 10, t);
    p.drawLine(l, b, l + 10, b);
    p.drawLine(r, t, r, b);
    p.drawLine(r, t, r - 10, t);
    p.drawLine(r, b, r - 10, b);
    p.setFont(gothicFont(14));
    p.setPen(QColor(20, 40, 90));
    const char* cells[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        p.drawText(QRect(l + (i % 2) * (r - l) / 2, t + (i / 2) * (b - t) / 2, (r - l) / 2, (b - t) / 2),
                   Qt::AlignCenter, cells[i]);
    return pm;
}

}  // namespace

FormWindow::FormWindow(const FormDef& def, FormHost& host)
    : QWidget(nullptr, Qt::Window), def_(def), host_(host), program_(host.program()) {
    setObjectName(QString::fromStdString(def.name));
    title_ = def.caption;
    setWindowTitle(translated(def_.name.c_str(), title_));
    setFont(gothicFont(9.75));
    // A fixed border: a title and a close button, no minimize and no maximize button.
    // The main window and C can grow: they keep a maximize button.
    if (growable())
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMaximizeButtonHint);
    else if (!def.sizeable)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    build();
}

bool FormWindow::growable() const { return def_.name == "frmMain" || def_.name == "frmC"; }

bool FormWindow::isDialogForm() const {
    static const char* const dialogs[] = {"frmMatA", "frmMatB", "frmMatC", "frmMe", "frmLoad", "frmSave"};
    for (const char* d : dialogs)
        if (def_.name == d) return true;
    return false;
}

void FormWindow::relayout() {
    if (!growable() || !designedClient_.isValid()) return;
    const int dx = std::max(0, client_->width() - designedClient_.width());
    const int dy = std::max(0, client_->height() - designedClient_.height());
    // The extra height is shared by the text areas, top to bottom; a control moves
    // down with every area it reaches below. The extra width goes to the areas.
    struct Area {
        int top, bottom, extra;
    };
    std::vector<Area> areas;
    for (const auto& c : def_.controls)
        if (c.kind == Kind::TextArea) areas.push_back({c.top, c.top + c.height, 0});
    int left = dy;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        areas[i].extra = i + 1 == areas.size() ? left : dy / static_cast<int>(areas.size());
        left -= areas[i].extra;
    }
    for (const auto& c : def_.controls) {
        auto* w = qobject_cast<QWidget*>(control(c.name));
        if (!w) continue;
        QRect r(twipsToPixels(c.left), twipsToPixels(c.top), twipsToPixels(c.width), twipsToPixels(c.height));
        int down = 0;
        for (const Area& a : areas) {
            if (c.kind == Kind::TextArea && c.top == a.top) {
                r.setWidth(r.width() + dx);
                r.setHeight(r.height() + a.extra);
            } else if (c.top + c.height > a.bottom) {
                down += a.extra;
            }
        }
        w->setGeometry(r.translated(0, down));
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}

void FormWindow::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::map<std::string, QMenu*> menus;
    for (const auto& c : def_.controls)
        if (c.kind == Kind::Menu || c.kind == Kind::MenuItem || c.kind == Kind::Separator) {
            if (!menuBar_) {
                menuBar_ = new QMenuBar(this);
                menuBar_->setObjectName("menuBar");
                layout->setMenuBar(menuBar_);
            }
        }
    client_ = new QWidget(this);
    client_->setObjectName("client");
    layout->addWidget(client_);
    // The main window's status line below its controls: what the last
    // command read, and a value the reader joined. It never opens a box.
    if (def_.name == "frmMain" && program_) {
        auto* status = new QLabel(this);
        status->setObjectName("statusLine");
        status->setFont(gothicFont(9));
        status->setTextInteractionFlags(Qt::TextSelectableByMouse);
        status->setContentsMargins(twipsToPixels(120), 0, twipsToPixels(120), twipsToPixels(30));
        // One line of fixed height; a long text never widens the window.
        status->setFixedHeight(QFontMetrics(status->font()).height() + twipsToPixels(30));
        status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(status);
        statusLine_ = status;
        QPointer<FormWindow> guard(this);
        program_->onRead = [guard](const std::string& text) {
            if (!guard) return;
            guard->status_ = text;
            guard->showStatus();
        };
    }

    int right = 0, bottom = 0;
    for (const auto& c : def_.controls) {
        QObject* object = nullptr;
        QWidget* widget = nullptr;
        const QString caption = QString::fromStdString(c.caption);
        switch (c.kind) {
            case Kind::Menu: {
                QMenu* m = menuBar_->addMenu(caption);
                m->setToolTipsVisible(true);
                m->setObjectName(QString::fromStdString(c.name));
                m->menuAction()->setObjectName(QString::fromStdString(c.name));
                menus[c.name] = m;
                object = m->menuAction();
                break;
            }
            case Kind::MenuItem: {
                QAction* a = menus.at(c.menu)->addAction(caption);
                object = a;
                break;
            }
            case Kind::Separator: {
                object = menus.at(c.menu)->addSeparator();
                break;
            }
            case Kind::TextArea: {
                auto* e = new MatrixTextEdit(client_);
                e->setLineWrapMode(QPlainTextEdit::NoWrap);
                // Numbers need no shaping (no ligatures, no kerning): laying out and
                // drawing the long lines of a large matrix then costs half as much.
                QFont f = gothicFont(c.fontPt);
                f.setStyleStrategy(QFont::PreferNoShaping);
                e->setFont(f);
                e->setTabStopDistance(twipsToPixels(720));
                e->setMenuItems([this, e](QMenu* menu) { addReportItems(menu, e, program_); });
                widget = e;
                break;
            }
            case Kind::TextBox: {
                auto* e = new QLineEdit(client_);
                // Boxes of numbers: full-width digits typed or pasted become ASCII. A file name stays as typed.
                if (c.name != "txtFname") {
                    e->setValidator(new HalfWidthValidator(e));
                    e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase);
                }
                widget = e;
                break;
            }
            case Kind::Button: {
                widget = new CommandButton(caption, client_);
                break;
            }
            case Kind::Label: {
                auto* l = new ClickLabel(caption, client_);
                if (c.border) l->setFrameStyle(QFrame::Box | QFrame::Plain);
                l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                widget = l;
                break;
            }
            case Kind::Image: {
                auto* l = new ClickLabel(client_);
                const int side = twipsToPixels(std::min(c.width, c.height)) - 4;
                // The style's arrow loads the icon and image plugins: a picture
                // hidden at first (the power's arrow) gets it when first shown,
                // so that it costs the window's first paint nothing.
                auto draw = [l, side] { l->setPixmap(l->style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(side, side)); };
                if (c.visible)
                    draw();
                else
                    l->installEventFilter(new FirstShowFilter(l, draw));
                l->setAlignment(Qt::AlignCenter);
                l->setCursor(Qt::PointingHandCursor);
                widget = l;
                break;
            }
            case Kind::Picture: {
                auto* l = new ClickLabel(client_);
                l->setPixmap(aboutPicture(QSize(twipsToPixels(c.width), twipsToPixels(c.height))));
                widget = l;
                break;
            }
            case Kind::DirList: {
                widget = new DirList(client_);
                break;
            }
            case Kind::FileList: {
                auto* f = new FileList(c.caption, client_);
                // Taking the focus hands it straight back to the name box; Tab passes over
                // this list so that it reaches OK (a click still selects and focuses it).
                if (def_.name == "frmSave") f->setFocusPolicy(Qt::NoFocus);
                widget = f;
                break;
            }
            case Kind::Surface: {
                widget = new GraphSurface(program_, client_);
                break;
            }
        }
        if (widget) {
            widget->setGeometry(twipsToPixels(c.left), twipsToPixels(c.top), twipsToPixels(c.width),
                                twipsToPixels(c.height));
            if (c.kind != Kind::TextArea) widget->setFont(gothicFont(c.fontPt));
            widget->setVisible(c.visible);
            widget->setEnabled(c.enabled);
            right = std::max(right, c.left + c.width);
            bottom = std::max(bottom, c.top + c.height);
            object = widget;
        } else if (auto* a = qobject_cast<QAction*>(object)) {
            a->setVisible(c.visible);
            a->setEnabled(c.enabled);
        }
        object->setObjectName(QString::fromStdString(c.name));
        controls_[c.name] = object;
        wire(c, object);
    }

    if (def_.name == "frmMain" && menuBar_) addLanguageMenu(menus.count("mnuHelp") ? menus.at("mnuHelp") : nullptr);
    describe();
    retranslate();
    // A .mat file dropped anywhere on the main window, its text areas included, is loaded into A.
    if (def_.name == "frmMain") {
        setAcceptDrops(true);
        for (const char* area : {"rtxtA", "rtxtB"})
            if (auto* e = qobject_cast<MatrixTextEdit*>(control(area)))
                e->setFileDropHandler([this](const QStringList& paths) { dropFiles(paths); });
    }

    // The designed outer size less a usual frame, but never cutting off a control.
    const int clientW = std::max(def_.width - 120, right + 105);
    const int clientH = def_.sizeable ? def_.height - 105 : std::max(def_.height - 420 - (menuBar_ ? 300 : 0), bottom + 105);
    if (def_.sizeable) {
        client_->setMinimumSize(1, 1);
        resize(twipsToPixels(def_.width - 75), twipsToPixels(clientH));
    } else if (growable()) {
        designedClient_ = QSize(twipsToPixels(clientW), twipsToPixels(clientH));
        client_->setMinimumSize(designedClient_);
        client_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        client_->installEventFilter(this);
    } else {
        client_->setFixedSize(twipsToPixels(clientW), twipsToPixels(clientH));
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void FormWindow::dispatch(const std::string& control, Event event, int key) {
    // While a long command lets the windows repaint, nothing starts another.
    if (program_ && !host_.commandRunning()) program_->dispatch(def_.name + "." + control, event, key);
}

void FormWindow::wire(const ControlDef& c, QObject* object) {
    if (!program_) return;
    const Registry& reg = program_->registry;
    const std::string name = def_.name + "." + c.name;
    auto has = [&](Event e) { return reg.find(name, e) != nullptr; };
    const std::string n = c.name;
    // The command's summary from the registry, for the tooltip (retranslate shows it).
    for (Event e : {Event::Click, Event::KeyDown})
        if (const Entry* entry = reg.find(name, e); entry && !entry->summary.empty()) {
            object->setProperty("summary", QString::fromStdString(entry->summary));
            break;
        }
    if (has(Event::Click)) {
        if (auto* b = qobject_cast<QPushButton*>(object))
            connect(b, &QPushButton::clicked, this, [this, n] { dispatch(n, Event::Click); });
        else if (auto* l = qobject_cast<ClickLabel*>(object))
            connect(l, &ClickLabel::clicked, this, [this, n] { dispatch(n, Event::Click); });
        else if (auto* a = qobject_cast<QAction*>(object))
            connect(a, &QAction::triggered, this, [this, n] { dispatch(n, Event::Click); });
    }
    if (auto* e = qobject_cast<QLineEdit*>(object)) {
        if (has(Event::KeyDown))
            connect(e, &QLineEdit::returnPressed, this, [this, n] { dispatch(n, Event::KeyDown, kEnterKey); });
        if (has(Event::Change))
            connect(e, &QLineEdit::textEdited, this, [this, n] { dispatch(n, Event::Change); });
    }
    if (has(Event::Change))
        if (auto* d = qobject_cast<DirList*>(object))
            connect(d, &DirList::pathChanged, this, [this, n] { dispatch(n, Event::Change); });
    if (has(Event::DblClick))
        if (auto* v = qobject_cast<QAbstractItemView*>(object))
            connect(v, &QAbstractItemView::doubleClicked, this, [this, n] { dispatch(n, Event::DblClick); });
    if (has(Event::GotFocus))
        if (auto* w = qobject_cast<QWidget*>(object))
            w->installEventFilter(new FocusFilter(w, [this, n] { dispatch(n, Event::GotFocus); }));
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

QObject* FormWindow::control(const std::string& name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A showing window redraws for its new size; the first appearance is drawn
    // by the command that shows the window.
    if (!program_ || !def_.sizeable || !isVisible()) return;
    if (host_.commandRunning()) return;  // a long command is running: no pass inside it
    // A pass that shows a message box waits in it; sizes the window goes through
    // meanwhile (the rest of a drag) start no pass of their own. They are drawn
    // once the box is closed, and that pass does not repeat the message.
    if (passing_) {
        resizedDuringPass_ = true;
        return;
    }
    const QPointer<FormWindow> self(this);
    passing_ = true;
    resizedDuringPass_ = false;
    program_->dispatch(def_.name, Event::Resize);
    while (self && resizedDuringPass_ && isVisible()) {
        resizedDuringPass_ = false;
        host_.holdRepeatedMessage(true);
        program_->dispatch(def_.name, Event::Resize);
        host_.holdRepeatedMessage(false);
    }
    if (self) passing_ = false;
}

void FormWindow::dropFiles(const QStringList& paths) {
    if (!program_) return;
    std::vector<std::string> files;
    for (const QString& path : paths) files.push_back(path.toStdString());
    // After the drop has finished: the drag source is not kept waiting by a message box.
    QMetaObject::invokeMethod(
        this, [this, files] { velmora::dropFiles(*program_, files); }, Qt::QueuedConnection);
}

void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrops() && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

void FormWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrops() && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QWidget::dragMoveEvent(event);
}

void FormWindow::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (!acceptDrops() || files.isEmpty()) return QWidget::dropEvent(event);
    if (host_.commandRunning()) return;
    event->acceptProposedAction();
    dropFiles(files);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (host_.commandRunning()) return;  // a long command is running; its dialog has 中止
    if (program_)
        program_->closeForm(def_.name);
    else
        event->accept();
}

}  // namespace velmora
