#include "ui/file_lists.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QStyle>

#include "files/listing.h"

namespace velmora {

namespace {

// Names are bytes on this platform; the item keeps them exactly, the display is UTF-8.
QListWidgetItem* makeItem(const std::string& shown, const std::string& data, const QIcon& icon, int indent) {
    auto* item = new QListWidgetItem(icon, QString(indent * 2, QLatin1Char(' ')) + QString::fromUtf8(shown.c_str()));
    item->setData(Qt::UserRole, QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    return item;
}

std::string itemData(const QListWidgetItem* item) {
    const QByteArray b = item->data(Qt::UserRole).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &DirList::enter);
}

void DirList::setPath(const std::string& path) {
    path_ = existingFolder(path);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto chain = folderChain(path_);
    int depth = 0;
    for (const auto& folder : chain) {
        const std::string name = depth == 0 ? folder : folder.substr(folder.rfind('/') + 1);
        addItem(makeItem(name, folder, open, depth));
        ++depth;
    }
    setCurrentRow(count() - 1);
    for (const auto& name : subfolders(path_)) {
        const std::string full = path_ == "/" ? "/" + name : path_ + "/" + name;
        addItem(makeItem(name, full, closed, depth));
    }
}

void DirList::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    // The names are indented by their depth: the blanks are not part of a name.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool goOn = now - lastKey_ < QApplication::keyboardInputInterval();
    lastKey_ = now;
    typed_ = goOn ? typed_ + search : search;
    // A key repeated alone steps through the names that begin with it.
    const bool same = typed_.size() > 1 && typed_.count(typed_.front()) == typed_.size();
    const QString wanted = same ? QString(typed_.front()) : typed_;
    const int start = std::max(0, currentRow());
    const int first = same || !goOn ? start + 1 : start;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* candidate = item((first + i) % count());
        if (candidate->text().trimmed().startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentItem(candidate);
            scrollToItem(candidate);
            return;
        }
    }
}

void DirList::enter(QListWidgetItem* item) {
    if (!item) return;
    const std::string target = itemData(item);
    if (target == path_) return;
    setPath(target);
    emit pathChanged();
}

FileList::FileList(std::string pattern, QWidget* parent) : QListWidget(parent), pattern_(std::move(pattern)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab reaches the list; a click focuses it only after the click has selected (mousePressEvent).
    setFocusPolicy(Qt::TabFocus);
}

void FileList::setPath(const std::string& path) {
    path_ = existingFolder(path);
    clear();
    for (const auto& name : matchingFiles(path_, pattern_)) addItem(makeItem(name, name, QIcon(), 0));
    setCurrentRow(-1);
    clearSelection();
}

std::string FileList::selectedName() const {
    const auto items = selectedItems();
    return items.isEmpty() ? std::string() : itemData(items.first());
}

void FileList::selectName(const std::string& name) {
    clearSelection();
    setCurrentRow(-1);
    for (int i = 0; i < count(); ++i)
        if (itemData(item(i)) == name) {
            setCurrentRow(i);
            item(i)->setSelected(true);
            return;
        }
}

void FileList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Taking the focus makes Qt's view current on its first row, drawn as if
    // chosen; with nothing selected there is no current row (Down picks the first).
    if (selectedItems().isEmpty() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void FileList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

}  // namespace velmora
