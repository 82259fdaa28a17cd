#include "core/messages.h"

namespace velmora::msg {

Kind kindOf(std::string_view text) {
    for (const Entry& e : kCatalogue)
        if (text == e.text) return e.kind == Kind::Note ? Kind::Note : Kind::Error;
    for (const Entry& e : kCatalogue)
        if (e.kind == Kind::Note && text.starts_with(e.text)) return Kind::Note;
    return Kind::Error;
}

namespace {

const Entry* exact(std::string_view line) {
    for (const Entry& e : kCatalogue)
        if (line == e.text) return &e;
    return nullptr;
}

// One line of a message: a whole catalogue text, or a value between a
// catalogue head and a catalogue tail (either may be missing, as in
// "<file>: <reason>"). The longest head and tail win.
std::string localizeLine(std::string_view line) {
    if (const Entry* e = exact(line)) return *e->english ? e->english : e->text;
    const Entry* head = nullptr;
    const Entry* tail = nullptr;
    for (const Entry& e : kCatalogue) {
        const std::string_view t = e.text;
        if (t.empty() || t.size() >= line.size()) continue;
        if (line.starts_with(t) && (!head || t.size() > std::string_view(head->text).size())) head = &e;
        if (line.ends_with(t) && (!tail || t.size() > std::string_view(tail->text).size())) tail = &e;
    }
    const std::size_t headSize = head ? std::string_view(head->text).size() : 0;
    const std::size_t tailSize = tail ? std::string_view(tail->text).size() : 0;
    if (headSize + tailSize > line.size()) tail = nullptr;
    std::string out;
    if (head) out += *head->english ? head->english : head->text;
    out += line.substr(headSize, line.size() - headSize - (tail ? tailSize : 0));
    if (tail) out += *tail->english ? tail->english : tail->text;
    return out;
}

}  // namespace

std::string localize(std::string_view text, Language language) {
    if (language == Language::Japanese) return std::string(text);
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += localizeLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace velmora::msg
