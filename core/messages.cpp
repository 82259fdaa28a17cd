#include "core/messages.h"

namespace velmora::msg {

Kind kindOf(std::string_view text) {
    for (const Entry& e : kCatalogue)
        if (text == e.text) return e.kind == Kind::Note ? Kind::Note : Kind::Error;
    for (const Entry& e : kCatalogue)
        if (e.kind == Kind::Note && text.starts_with(e.text)) return Kind::Note;
    return Kind::Error;
}

}  // namespace velmora::msg
