#include "core/messages.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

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

// The pieces of a text between its "{}".
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find("{}", start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 2;
    }
}

// One element of a message's shape: fixed words (one of a few, each with its
// English) or a value (a slot: no choices) that is carried over.
struct Choice {
    std::string_view japanese, english;
};
struct Element {
    std::vector<Choice> choices;
    bool slot() const { return choices.empty(); }
};

// A message as the program builds it: catalogue texts (their "{}" are
// values), values and fixed words in between.
class Shape {
public:
    // A catalogue text, its "{}" being values. An entry whose English has
    // another number of "{}" has no shape (the catalogue test names it).
    Shape& text(const char* japanese) {
        const Entry* e = exact(japanese);
        if (!e) {
            valid_ = false;
            return *this;
        }
        const auto ja = split(e->text), en = split(e->english);
        if (ja.size() != en.size()) {
            valid_ = false;
            return *this;
        }
        for (std::size_t k = 0; k < ja.size(); ++k) {
            if (k > 0) value();
            if (!ja[k].empty() || !en[k].empty()) elements_.push_back({{{ja[k], en[k]}}});
        }
        return *this;
    }
    // One of several catalogue texts without values.
    Shape& oneOf(std::initializer_list<const char*> japanese) {
        Element el;
        for (const char* j : japanese)
            if (const Entry* e = exact(j)) el.choices.push_back({e->text, e->english});
        if (el.choices.empty()) valid_ = false;
        elements_.push_back(std::move(el));
        return *this;
    }
    // Words that are the same in both languages (": ", " (").
    Shape& same(std::string_view words) {
        elements_.push_back({{{words, words}}});
        return *this;
    }
    Shape& value() {
        elements_.push_back({});
        return *this;
    }

    bool valid() const { return valid_; }
    const std::vector<Element>& elements() const { return elements_; }
    // How much of a line the fixed words pin down: the more, the more
    // specific the shape, and the earlier it is tried.
    std::size_t fixedLength() const {
        std::size_t n = 0;
        for (const Element& el : elements_) {
            if (el.slot()) continue;
            std::size_t shortest = std::string_view::npos;
            for (const Choice& c : el.choices) shortest = std::min(shortest, c.japanese.size());
            n += shortest;
        }
        return n;
    }

private:
    std::vector<Element> elements_;
    bool valid_ = true;
};

// A value that is itself a catalogue word (standard input in place of a file
// name, what a joined value holds), or a value followed by the note that the
// decimal mark is a comma ("semicolon (小数点はコンマ)"): in English too.
std::string localizeValue(std::string_view value) {
    for (const char* word : {kCliStdinName, kCliBlank, kCliComma, kCliSemicolon, kCliFullWidth})
        if (value == word) return exact(word)->english;
    if (value.size() > std::string_view(kCliDecimalChosen).size() && value.ends_with(kCliDecimalChosen))
        return localizeValue(value.substr(0, value.size() - std::string_view(kCliDecimalChosen).size())) +
               exact(kCliDecimalChosen)->english;
    return std::string(value);
}

// Matches elements[i..] against line[pos..]; `out` collects the English.
bool matchFrom(const std::vector<Element>& elements, std::size_t i, std::string_view line, std::size_t pos,
               std::string& out) {
    if (i == elements.size()) return pos == line.size();
    const Element& el = elements[i];
    const std::size_t mark = out.size();
    if (!el.slot()) {
        for (const Choice& c : el.choices) {
            if (line.substr(pos).starts_with(c.japanese)) {
                out += c.english;
                if (matchFrom(elements, i + 1, line, pos + c.japanese.size(), out)) return true;
                out.resize(mark);
            }
        }
        return false;
    }
    // A value: up to where the next fixed words begin (each place in turn,
    // the shortest value first), or the rest of the line.
    if (i + 1 == elements.size()) {
        out += localizeValue(line.substr(pos));
        return true;
    }
    const Element& next = elements[i + 1];
    for (std::size_t end = pos; end <= line.size(); ++end) {
        bool fits = next.slot();
        for (const Choice& c : next.choices) fits = fits || line.substr(end).starts_with(c.japanese);
        if (!fits) continue;
        out += localizeValue(line.substr(pos, end - pos));
        if (matchFrom(elements, i + 1, line, end, out)) return true;
        out.resize(mark);
        if (next.slot()) break;  // two values side by side: the first one empty
    }
    return false;
}

// Every shape a shown line can have: each catalogue text with values, and the
// messages built from several catalogue pieces, most specific first.
std::vector<Shape> buildShapes() {
    std::vector<Shape> shapes;
    for (const Entry& e : kCatalogue)
        if (std::string_view(e.text).find("{}") != std::string_view::npos) shapes.push_back(Shape().text(e.text));

    // linalg/checked.cpp, poly/eigen.cpp: head, value, tail
    shapes.push_back(Shape().text(kIllConditionedHead).value().text(kIllConditionedTail));
    shapes.push_back(Shape().text(kEigenPoorHead).value().text(kEigenPoorTail));
    // report/render.cpp: head, the largest size, tail
    shapes.push_back(Shape()
                         .text(kReportTooLargeHead)
                         .value()
                         .text(kStatusRows)
                         .value()
                         .text(kStatusCols)
                         .text(kReportTooLargeTail));
    // The progress dialog: head, the command's name, tail
    shapes.push_back(Shape().text(kProgressHead).value().text(kProgressTail));
    // The status line: the sizes read (one to three), then perhaps the value
    // that the reader joined
    for (int sizes = 1; sizes <= 3; ++sizes)
        for (bool warning : {false, true}) {
            Shape s;
            for (int k = 0; k < sizes; ++k) {
                if (k > 0) s.text(kStatusSizesSeparator);
                s.value().text(kStatusRows).value().text(kStatusCols);
            }
            if (warning)
                s.same("  ")
                    .text(kStatusValueHead)
                    .value()
                    .text(kStatusValueOf)
                    .value()
                    .text(kStatusValueHolds)
                    .oneOf({kCliBlank, kCliComma, kCliFullWidth})
                    .text(kStatusValueRead)
                    .value()
                    .text(kStatusValueEnd);
            shapes.push_back(std::move(s));
        }
    // The second line of a file error: the file, ": ", the reason (with the
    // system's own words after a failed read or write)
    shapes.push_back(Shape().value().same(": ").oneOf(
        {kReasonNotSelected, kReasonNoFile, kReasonNoFolder, kReasonIsFolder, kReasonNotRegular, kReasonNoPermission,
         kReasonEmpty, kReasonDiskFull, kReasonReadOnly, kReasonTooLarge, kReasonFailed}));
    shapes.push_back(Shape().value().same(": ").text(kReasonFailed).same(" (").value().same(")"));
    // velmora-cli: a message and the hint that follows it
    shapes.push_back(Shape().text(kCliUnknownCommand).text(kCliDidYouMean));
    shapes.push_back(Shape().text(kCliBadCommandLine).text(kCliUsageHint));
    shapes.push_back(Shape().text(kCliNotNumber).oneOf({kCliDecimalHint, kCliRowNamesHint, kCliHeaderHint}));
    shapes.push_back(Shape().text(kCliWarnNotNumber).text(kCliHeaderHint));

    std::erase_if(shapes, [](const Shape& s) { return !s.valid(); });
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const Shape& a, const Shape& b) { return a.fixedLength() > b.fixedLength(); });
    return shapes;
}

// One line of a message: a whole catalogue text, or one of the shapes above.
// A line of no known shape (a file name, a value) stays as it is.
std::string localizeLine(std::string_view line) {
    if (const Entry* e = exact(line)) return e->english;
    static const std::vector<Shape> shapes = buildShapes();
    std::string out;
    for (const Shape& s : shapes) {
        out.clear();
        if (matchFrom(s.elements(), 0, line, 0, out)) return out;
    }
    return std::string(line);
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
