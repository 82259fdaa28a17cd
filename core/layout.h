#pragma once
// The designed layout of every form: captions, positions and sizes in twips,
// fonts, and which controls start hidden or disabled. The Qt windows are built
// from these tables and velmora-cli keeps the same controls as plain state.

#include <string>
#include <vector>

namespace velmora {

enum class Kind {
    TextArea,   // multi-line text area (rtxtA, rtxtB, rtxtC)
    TextBox,    // one-line text box
    Button,
    Label,
    Image,      // small clickable picture
    Picture,    // picture box
    Menu,       // a menu of the menu bar
    MenuItem,
    Separator,  // a separator line in a menu
    DirList,    // folder list
    FileList,   // file list
    Surface,    // drawing surface
};

struct ControlDef {
    std::string name{};
    Kind kind = Kind::Label;
    std::string caption{};
    int left = 0, top = 0, width = 0, height = 0;  // twips
    double fontPt = 9.75;
    bool visible = true;
    bool enabled = true;
    std::string menu{};  // for menu items: the menu they belong to
    bool border = false;
};

struct FormDef {
    std::string name{};
    std::string caption{};
    int left = 0, top = 0, width = 0, height = 0;  // outer size, twips
    bool sizeable = false;
    std::vector<ControlDef> controls{};
    const ControlDef* control(const std::string& name) const;
};

// Every form of the program, in a fixed order.
const std::vector<FormDef>& formDefs();
const FormDef* findForm(const std::string& name);
// Splits "form.control"; returns nullptr when either part does not exist.
const ControlDef* findControl(const std::string& qualified, const FormDef** form = nullptr);

bool holdsText(Kind k);

}  // namespace velmora
