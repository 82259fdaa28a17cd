// The folder and file lists of the headless desk: real folders, listed with
// the same functions as the desktop lists.

#include <algorithm>

#include "cli/headless_desk.h"
#include "files/listing.h"

namespace velmora {

std::string HeadlessDesk::listPath(const std::string& control) const {
    const ControlState* c = find(control);
    return c ? c->path : std::string();
}

void HeadlessDesk::setListPath(const std::string& control, const std::string& path) {
    ControlState* c = find(control);
    const ControlDef* def = findControl(control);
    // Only a loaded control whose definition makes it a folder or file list takes a path; for any
    // other control the call does nothing.
    if (!c || !def || (def->kind != Kind::DirList && def->kind != Kind::FileList)) return;
    c->path = existingFolder(path);
    // A file list is filtered by the caption of its control definition, passed to matchingFiles.
    // The selection is then cleared, since the old name may not be in the new list.
    c->items = def->kind == Kind::DirList ? subfolders(c->path) : matchingFiles(c->path, def->caption);
    c->selected.clear();
}

std::string HeadlessDesk::listSelection(const std::string& control) const {
    const ControlState* c = find(control);
    return c ? c->selected : std::string();
}

void HeadlessDesk::setListSelection(const std::string& control, const std::string& name) {
    ControlState* c = find(control);
    const ControlDef* def = findControl(control);
    if (!c || !def || def->kind != Kind::FileList) return;
    const bool listed = std::find(c->items.begin(), c->items.end(), name) != c->items.end();
    // A name that is not in the current items clears the selection rather than keeping an earlier
    // one.
    c->selected = listed ? name : std::string();
}

std::vector<std::string> HeadlessDesk::listItems(const std::string& control) const {
    const ControlState* c = find(control);
    return c ? c->items : std::vector<std::string>();
}

}  // namespace velmora
