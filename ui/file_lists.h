#pragma once
// The folder list and the file list of the load and save dialogs, over the
// real folders (the same listing functions as velmora-cli's desk).

#include <QListWidget>
#include <string>

namespace velmora {

// Shows the folders from the root down to its path, then the path's
// subfolders. Activating one (double-click or Enter) moves there and emits
// pathChanged, which runs the list's Change handler.
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);
    std::string path() const { return path_; }
    // Moves to a folder (its nearest existing parent when it is gone); no signal.
    void setPath(const std::string& path);
    // Type-ahead: the next folder whose name, as written, begins with what was typed.
    void keyboardSearch(const QString& search) override;

signals:
    void pathChanged();

private:
    void enter(QListWidgetItem* item);
    std::string path_;
    QString typed_;
    qint64 lastKey_ = 0;
};

// Shows the regular files of its path that match its pattern (without regard
// to case), one selectable name at a time. A click selects the name before
// the list takes the focus, so a GotFocus handler sees the name just clicked.
class FileList : public QListWidget {
    Q_OBJECT
public:
    FileList(std::string pattern, QWidget* parent = nullptr);
    std::string path() const { return path_; }
    void setPath(const std::string& path);
    // The selected name, or "" when none is selected.
    std::string selectedName() const;
    // Selects a listed name; a name that is not listed selects nothing.
    void selectName(const std::string& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    std::string pattern_;
    std::string path_;
};

}  // namespace velmora
