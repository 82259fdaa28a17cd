#pragma once
// The desktop's text areas as they were before they kept their text beside
// the widget's, for bench_gui: every read converts the widget's whole text to
// UTF-8 with CR LF, every write converts the whole new text to the widget's
// form and compares it with the widget's text first, and the areas shape
// their text as any text (no QFont::PreferNoShaping). Texts too large to show
// go the areas' own way (held, never converted), as they did then.

#include <map>
#include <string>
#include <string_view>

#include "ui/qt_desk.h"

namespace velmora {

class MatrixTextEdit;

class BaselineDesk : public QtDesk {
public:
    void createForm(const std::string& form) override;
    std::string text(const std::string& control) const override;
    void setText(const std::string& control, std::string_view text) override;
    void beginCommand() override;
    void endCommand() override;

private:
    struct History {
        std::size_t undoBytes = 0;
        unsigned lastGroup = 0;
        int lastSteps = -1;
    };
    void setAreaText(MatrixTextEdit* area, std::string_view text);
    std::map<const MatrixTextEdit*, History> history_;
    unsigned group_ = 0, lastGroup_ = 0;
};

}  // namespace velmora
