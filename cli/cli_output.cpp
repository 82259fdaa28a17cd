/*
 * Turns the application's result texts (values split by TAB, lines ended by CR, LF or CR LF) into
 * what command mode writes: plain text with one chosen line end, CSV, JSON documents and SVG
 * drawings. withEol, lineEndsAre and writeText handle line ends, and writeText uses LineEnds to
 * find them with memchr so that a long text is scanned in one pass. forEachLine, fields and
 * readNumber split a text into lines and TAB fields and read numbers; numericRows, renderCsv and
 * structured are built on them. renderJson and renderStepsJson build ordered JSON and pass the
 * dump through withEol as the last step. graphOpsJson writes the same keys that graphOpsFromJson
 * reads back.
 */
#include "cli/cli_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "core/messages.h"
#include "report/steps.h"

namespace velmora::cli {

// A CR LF pair, a lone CR and a lone LF each become one eol, so "a\r\nb\rc" with "\n" gives
// "a\nb\nc\n". A non-empty result always ends with eol, and an empty text stays empty.
std::string withEol(std::string_view text, std::string_view eol) {
    std::string out;
    // This is only a size hint: it leaves room for one extra byte in every 16, for LF growing to
    // CR LF, plus a closing eol.
    out.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skipping the LF of a CR LF pair makes the pair give one eol, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.append(eol);
        } else {
            out.push_back(c);
        }
    }
    // The size test keeps compare in range when the output is shorter than eol, for example "x"
    // with "\r\n".
    if (!out.empty() && (out.size() < eol.size() || out.compare(out.size() - eol.size(), eol.size(), eol) != 0))
        out.append(eol);
    return out;
}

namespace {

// The line ends of a text, one after another: where the next CR or LF is
// (memchr for each, each found again only once passed).
class LineEnds {
public:
    // Both positions start at the first CR and the first LF. Callers must pass `from` values that
    // never decrease, because a cached position is only searched again once it falls behind
    // `from`.
    explicit LineEnds(std::string_view text) : text_(text), cr_(find('\r', 0)), lf_(find('\n', 0)) {}
    // The first CR or LF at or after `from`, or the size of the text.
    std::size_t next(std::size_t from) {
        // A cached position that is still at or after `from` is still the first one there, so only
        // the stale one is searched again.
        if (cr_ < from) cr_ = find('\r', from);
        if (lf_ < from) lf_ = find('\n', from);
        return std::min(cr_, lf_);
    }

private:
    std::size_t find(char c, std::size_t from) const {
        // The text's size stands for "no more of this character".
        if (from >= text_.size()) return text_.size();
        const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
    }
    std::string_view text_;
    std::size_t cr_, lf_;  // the next of each at or after the last `from`
};

}  // namespace

// Returns true when every line end in the text is exactly eol; an empty text or a text without
// line ends also gives true. Any eol other than "\n" is checked as CR LF. For example, "a\r\nb"
// passes with "\r\n" but fails with "\n", because the CR comes first.
bool lineEndsAre(std::string_view text, std::string_view eol) {
    if (text.empty()) return true;
    LineEnds ends(text);
    for (std::size_t i = ends.next(0); i < text.size(); i = ends.next(i)) {
        if (eol == "\n") {
            if (text[i] != '\n') return false;
            // The index moves past the end that was checked, so the next search starts after it
            // and `from` keeps growing.
            ++i;
        } else {
            if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') return false;
            i += 2;
        }
    }
    return true;
}

// Sends the texts to `sink` joined by one eol, with each line end inside a text replaced by eol
// and an eol added after a text that does not end in CR or LF. Output goes out in pieces of about
// kPiece (1 MiB). ["a\n", "b"] with "\n" gives "a\n\nb\n", since the separator follows the first
// text's own end. Returns false as soon as `sink` does, and nothing after that point is written.
bool writeText(const std::vector<NamedText>& texts, std::string_view eol,
               const std::function<bool(std::string_view)>& sink) {
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    std::string buffer;
    buffer.reserve(kPiece + 64);
    auto flush = [&] {
        if (buffer.empty()) return true;
        const bool ok = sink(buffer);
        buffer.clear();
        return ok;
    };
    // Large runs without a line end go out as they are, without passing the buffer.
    auto put = [&](std::string_view bytes) {
        if (buffer.size() + bytes.size() <= kPiece) {
            buffer.append(bytes);
            return true;
        }
        // Flushing before a large run keeps the bytes in order. A run of kPiece or more then goes
        // to `sink` directly, without being copied.
        if (!flush()) return false;
        if (bytes.size() >= kPiece) return sink(bytes);
        buffer.append(bytes);
        return true;
    };
    for (std::size_t t = 0; t < texts.size(); ++t) {
        if (t > 0 && !put(eol)) return false;
        const std::string_view text = texts[t].second;
        LineEnds ends(text);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = ends.next(at);
            if (!put(text.substr(at, end - at))) return false;
            // The last line of a text has no end of its own; its closing eol is added once, after
            // the loop.
            if (end == text.size()) break;
            if (!put(eol)) return false;
            // A CR LF pair is stepped over as a single end.
            at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
        if (!text.empty() && text.back() != '\r' && text.back() != '\n' && !put(eol)) return false;
    }
    return flush();
}

namespace {

// Calls `f` once for each line, without its line end; CR LF, CR and LF each end a line. A final
// line end adds no empty line: "a\n" gives "a", "" gives nothing, and "\n\n" gives two empty
// lines.
template <typename F>
void forEachLine(std::string_view text, F f) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        // When the scan reaches the end of the text, a line is reported only if text remains after
        // the last line end.
        if (i < text.size() || start < text.size()) f(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

// Only blanks and TABs are trimmed.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits at every TAB and trims each field. "1\t\t2" gives "1", "", "2", and an empty line gives
// one empty field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '\t') continue;
        out.push_back(trim(line.substr(start, i - start)));
        start = i + 1;
    }
    return out;
}

bool blank(std::string_view line) { return trim(line).empty(); }

// to_chars without a format gives the shortest text that reads back as the same double, for
// example 0.1 gives "0.1".
std::string number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A number the application wrote (" .5", "-1.5E-07", "+2"), or nothing.
bool readNumber(std::string_view f, double& v) {
    f = trim(f);
    // from_chars does not accept a leading '+', so one is dropped here; blanks after it are
    // allowed ("+ 2"), and a second '+' is refused.
    if (!f.empty() && f.front() == '+') f = trim(f.substr(1));
    if (f.empty() || f.front() == '+') return false;
    const char* end = f.data() + f.size();
    auto [ptr, ec] = std::from_chars(f.data(), end, v);
    // Rejecting trailing bytes refuses "1.5x", and the isfinite test refuses "inf" and "nan",
    // which from_chars would accept.
    return ec == std::errc() && ptr == end && std::isfinite(v);
}

// Escapes byte by byte. Bytes of 0x80 and above, such as UTF-8 sequences, pass through unchanged
// because the test compares them as unsigned.
std::string xmlEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters other than TAB are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') out += ' ';
                else out.push_back(c);
        }
    }
    return out;
}

// Writes the colour in the CSS functional form used by the SVG attributes below.
std::string rgb(const Rgb& c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace

std::string shortestNumber(double v) { return number(v); }

// Each non-blank line becomes one row of its non-empty fields, so "1\t2\n\n3" gives [[1,2],[3]]
// and rows may differ in length. One field that is not a number makes the call return false with
// `rows` emptied.
bool numericRows(std::string_view text, std::vector<std::vector<double>>& rows) {
    rows.clear();
    bool ok = true;
    forEachLine(text, [&](std::string_view line) {
        // forEachLine cannot be stopped from inside the lambda, so `ok` makes each later line a
        // no-op after a failure.
        if (!ok || blank(line)) return;
        std::vector<double> row;
        for (std::string_view f : fields(line)) {
            if (f.empty()) continue;
            double v = 0;
            if (!readNumber(f, v)) {
                ok = false;
                return;
            }
            row.push_back(v);
        }
        rows.push_back(std::move(row));
    });
    if (!ok) rows.clear();
    return ok;
}

std::string renderText(const std::vector<NamedText>& texts, std::string_view eol) {
    std::string out;
    // This sink never fails, so the result of writeText does not matter here.
    writeText(texts, eol, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

// Each non-blank line becomes one CSV row ended by eol, and texts are separated by one more eol.
// Number fields are rewritten in shortest form ("+2" becomes "2", " .5" becomes "0.5"). Other
// fields are quoted only when they hold a comma or a quote, with quotes doubled: a"b,c becomes
// "a""b,c". Empty fields stay as empty cells.
std::string renderCsv(const std::vector<NamedText>& texts, std::string_view eol) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out.append(eol);
        forEachLine(texts[i].second, [&](std::string_view line) {
            if (blank(line)) return;
            bool first = true;
            for (std::string_view f : fields(line)) {
                if (!first) out.push_back(',');
                first = false;
                double v = 0;
                if (readNumber(f, v)) {
                    out += number(v);
                } else if (f.find_first_of(",\"") != std::string_view::npos) {
                    out.push_back('"');
                    for (char c : f) {
                        if (c == '"') out.push_back('"');
                        out.push_back(c);
                    }
                    out.push_back('"');
                } else {
                    out.append(f);
                }
            }
            out.append(eol);
        });
    }
    return out;
}

namespace {

// Blank lines are kept, so that indexes and the blank-line stops below see the text's real lines.
std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    forEachLine(text, [&](std::string_view l) { lines.push_back(l); });
    return lines;
}

// "B= 2*A + 1": the slope and the intercept.
nlohmann::ordered_json regressionLine(std::string_view line) {
    // Both numbers need an '=' before the '*' and at least one character after it. The intercept
    // is read from two bytes past the '*': in "B= 2*A + 1", " 2" gives slope 2, and " + 1",
    // trimmed and without its '+', gives intercept 1.
    const auto eq = line.find('='), star = line.find('*');
    if (eq == std::string_view::npos || star == std::string_view::npos || star < eq || star + 2 > line.size())
        return nullptr;
    double slope = 0, intercept = 0;
    if (!readNumber(line.substr(eq + 1, star - eq - 1), slope) || !readNumber(line.substr(star + 2), intercept))
        return nullptr;
    return {{"slope", slope}, {"intercept", intercept}};
}

// Gives the result text of a kind as JSON, or null where the text does not have that kind's
// expected shape.
nlohmann::ordered_json structured(TextKind kind, std::string_view text) {
    using nlohmann::ordered_json;
    const auto lines = textLines(text);
    switch (kind) {
        case TextKind::Table: {
            std::vector<std::vector<double>> rows;
            if (!numericRows(text, rows)) return nullptr;
            return rows;
        }
        case TextKind::Eigenvectors: {
            // "固有値 λ", then one line per component with one value per vector.
            ordered_json blocks = ordered_json::array();
            static constexpr std::string_view kHead = "固有値";
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string_view l = trim(lines[i]);
                if (l.rfind(kHead, 0) != 0) continue;
                double lambda = 0;
                // A heading line without a readable number opens no block.
                if (!readNumber(l.substr(kHead.size()), lambda)) continue;
                std::vector<std::vector<double>> rows;
                for (std::size_t k = i + 1; k < lines.size() && !blank(lines[k]); ++k) {
                    std::vector<double> row;
                    for (std::string_view f : fields(lines[k])) {
                        double v = 0;
                        if (!f.empty() && readNumber(f, v)) row.push_back(v);
                    }
                    rows.push_back(std::move(row));
                }
                ordered_json vectors = ordered_json::array();
                // The lines under a heading are transposed: column m becomes vector m, so lines
                // "0.6\t0.8" and "0.8\t-0.6" give vectors [0.6,0.8] and [0.8,-0.6]. The vector
                // count comes from the first line, and a shorter line gives 0.0.
                const std::size_t count = rows.empty() ? 0 : rows.front().size();
                for (std::size_t m = 0; m < count; ++m) {
                    std::vector<double> v;
                    for (const auto& row : rows) v.push_back(m < row.size() ? row[m] : 0.0);
                    vectors.push_back(v);
                }
                blocks.push_back({{"eigenvalue", lambda}, {"vectors", vectors}});
            }
            return blocks;
        }
        case TextKind::Regression: {
            ordered_json r = ordered_json::object();
            for (std::string_view l : lines) {
                l = trim(l);
                // A later line with the same start overwrites an earlier one. A missing line
                // leaves its key out, and an unreadable one sets it to null.
                if (l.rfind("B=", 0) == 0) r["BonA"] = regressionLine(l);
                if (l.rfind("A=", 0) == 0) r["AonB"] = regressionLine(l);
            }
            return r;
        }
        case TextKind::Fluctuation: {
            for (std::string_view l : lines) {
                double v = 0;
                // The first line that is a whole number gives the value; other lines are ignored.
                if (readNumber(l, v)) return {{"fluctuation", v}};
            }
            return nullptr;
        }
        case TextKind::Equation: {
            std::string equation;
            // The first line is always left out; the remaining non-blank lines are trimmed and
            // joined by "\n".
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (blank(lines[i])) continue;
                if (!equation.empty()) equation += "\n";
                equation += trim(lines[i]);
            }
            return {{"equation", equation}};
        }
    }
    return nullptr;
}

}  // namespace

// The keys come in a fixed order (ordered_json keeps insertion order): command, texts, matrix,
// result, messages. "matrix" is the first text read as numbers, or null. Each result uses the kind
// at the same index, or Table where `kinds` is shorter. A repeated text name keeps only the last
// text.
std::string renderJson(const std::string& command, const std::vector<NamedText>& texts,
                       const std::vector<std::string>& messages, std::string_view eol,
                       const std::vector<TextKind>& kinds, Language language) {
    nlohmann::ordered_json j;
    j["command"] = command;
    j["texts"] = nlohmann::ordered_json::object();
    for (const auto& [name, text] : texts) j["texts"][name] = withEol(text, eol);
    std::vector<std::vector<double>> rows;
    if (!texts.empty() && numericRows(texts.front().second, rows))
        j["matrix"] = rows;
    else
        j["matrix"] = nullptr;
    j["result"] = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < texts.size(); ++i)
        j["result"][texts[i].first] = structured(i < kinds.size() ? kinds[i] : TextKind::Table, texts[i].second);
    // Each message with its kind: "error" (no result) or "note" (it comes with the result).
    j["messages"] = nlohmann::ordered_json::array();
    for (const auto& m : messages)
        j["messages"].push_back(
            {{"text", msg::localize(m, language)}, {"kind", msg::kindOf(m) == msg::Kind::Note ? "note" : "error"}});
    // With error_handler_t::replace, invalid UTF-8 becomes U+FFFD instead of throwing. withEol
    // then changes only the layout newlines of the dump, since line ends inside strings are
    // escaped.
    std::string out = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return withEol(out, eol);
}

std::string renderStepsJson(std::string_view command, std::string_view textA, std::string_view textB,
                            const std::vector<std::string>& messages, std::string_view eol,
                            Language language) {
    using nlohmann::ordered_json;
    const auto kind = report::stepsCommand(command);
    ordered_json j;
    j["command"] = std::string(command);
    // For a command without recorded steps, the output holds only "command".
    if (!kind) return withEol(j.dump(2), eol);
    const report::Steps s = report::recordSteps(*kind, textA, textB);
    const GaussRecord& r = s.record;
    // Cuts a flat row-major list into r.rows rows of r.cols values; with no columns it gives an
    // empty array.
    auto matrix = [&](const std::vector<double>& cells) {
        ordered_json m = ordered_json::array();
        for (int i = 0; i < r.rows && r.cols > 0; ++i)
            m.push_back(std::vector<double>(cells.begin() + static_cast<std::ptrdiff_t>(i) * r.cols,
                                            cells.begin() + static_cast<std::ptrdiff_t>(i + 1) * r.cols));
        return m;
    };
    j["rows"] = r.rows;
    j["columns"] = r.cols;
    j["eps"] = r.eps;
    j["recorded"] = s.eliminated && !r.tooLarge;
    // "start" is filled only when its cell count is exactly rows times columns, and is an empty
    // array otherwise.
    j["start"] = r.start.size() == static_cast<std::size_t>(r.rows) * static_cast<std::size_t>(r.cols)
                     ? matrix(r.start)
                     : ordered_json::array();
    ordered_json steps = ordered_json::array();
    for (const auto& op : r.ops) {
        ordered_json o;
        switch (op.kind) {
            case GaussRecord::Kind::Exchange:
                o = {{"step", "exchange"}, {"row", op.row}, {"other", op.other}, {"column", op.col}};
                break;
            case GaussRecord::Kind::Skip: o = {{"step", "skip"}, {"row", op.row}, {"column", op.col}}; break;
            case GaussRecord::Kind::Sweep:
                o = {{"step", "sweep"}, {"row", op.row},         {"column", op.col},
                     {"pivot", op.pivot}, {"factors", op.factors}, {"matrix", matrix(op.matrix)}};
                break;
        }
        steps.push_back(o);
    }
    j["steps"] = steps;
    std::vector<std::vector<double>> result;
    if (!s.result.empty() && numericRows(s.result, result))
        j["result"] = result;
    else
        j["result"] = nullptr;
    j["target"] = s.target;
    j["messages"] = nlohmann::ordered_json::array();
    // Unlike renderJson, messages here are plain localized strings without a kind. The refusal
    // from the recording, if any, comes last.
    for (const auto& m : messages) j["messages"].push_back(msg::localize(m, language));
    if (!s.refusal.empty()) j["messages"].push_back(msg::localize(s.refusal, language));
    return withEol(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), eol);
}

// Coordinates are in twips at 15 per pixel, so 1500 twips is 100 px. The size comes from the last
// Place op for "picGraph", with its x2 and y2 as width and height and negatives clamped to 0;
// without such an op the drawing is 0 by 0. Ops are drawn in order: Clear paints white over
// everything drawn so far, Width sets the pen (at least 1) for later lines and dots, and a dot's
// radius is half the pen, so pen 3 gives r 1.5.
std::string graphSvg(const std::vector<GraphOp>& ops) {
    constexpr double kTwipsPerPixel = 15;
    double width = 0, height = 0;
    for (const auto& op : ops)
        if (op.kind == GraphOpKind::Place && op.text == "picGraph") {
            width = std::max(0.0, op.x2) / kTwipsPerPixel;
            height = std::max(0.0, op.y2) / kTwipsPerPixel;
        }
    auto px = [&](double twips) { return number(twips / kTwipsPerPixel); };
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    int pen = 1;
    for (const auto& op : ops) {
        switch (op.kind) {
            case GraphOpKind::Clear:
                out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
                break;
            case GraphOpKind::Text:
                out += "<text x=\"" + px(op.x) + "\" y=\"" + px(op.y) +
                       "\" dominant-baseline=\"hanging\" font-size=\"12\" font-weight=\"bold\" "
                       "font-family=\"'MS PGothic', 'IPAPGothic', 'Noto Sans CJK JP', sans-serif\">" +
                       xmlEscape(op.text) + "</text>\n";
                break;
            case GraphOpKind::Line:
                out += "<line x1=\"" + px(op.x) + "\" y1=\"" + px(op.y) + "\" x2=\"" + px(op.x2) + "\" y2=\"" +
                       px(op.y2) + "\" stroke=\"" + rgb(op.color) + "\" stroke-width=\"" + std::to_string(pen) +
                       "\" stroke-linecap=\"round\"/>\n";
                break;
            case GraphOpKind::Dot:
                out += "<circle cx=\"" + px(op.x) + "\" cy=\"" + px(op.y) + "\" r=\"" + number(pen / 2.0) +
                       "\" fill=\"" + rgb(op.color) + "\"/>\n";
                break;
            case GraphOpKind::Width: pen = std::max(1, op.px); break;
            case GraphOpKind::Place:
            case GraphOpKind::Move:
            case GraphOpKind::Message: break;
        }
    }
    out += "</svg>\n";
    return out;
}

// Writes the kind as the enum's integer value, in a compact single-line dump, with invalid UTF-8
// replaced.
std::string graphOpsJson(const std::vector<GraphOp>& ops) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& op : ops)
        list.push_back({{"kind", static_cast<int>(op.kind)},
                        {"x", op.x},
                        {"y", op.y},
                        {"x2", op.x2},
                        {"y2", op.y2},
                        {"color", {op.color.r, op.color.g, op.color.b}},
                        {"px", op.px},
                        {"text", op.text}});
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads the list graphOpsJson writes. A parse error, a missing key or a wrong type throws from
// nlohmann, and a kind outside the range from Clear to Message throws invalid_argument, so one bad
// entry fails the whole call.
std::vector<GraphOp> graphOpsFromJson(const std::string& text) {
    std::vector<GraphOp> ops;
    for (const auto& j : nlohmann::json::parse(text)) {
        GraphOp op;
        const int kind = j.at("kind").get<int>();
        if (kind < static_cast<int>(GraphOpKind::Clear) || kind > static_cast<int>(GraphOpKind::Message))
            throw std::invalid_argument("unknown drawing operation");
        op.kind = static_cast<GraphOpKind>(kind);
        op.x = j.at("x").get<double>();
        op.y = j.at("y").get<double>();
        op.x2 = j.at("x2").get<double>();
        op.y2 = j.at("y2").get<double>();
        const auto& c = j.at("color");
        op.color = Rgb{c.at(0).get<int>(), c.at(1).get<int>(), c.at(2).get<int>()};
        op.px = j.at("px").get<int>();
        op.text = j.at("text").get<std::string>();
        ops.push_back(std::move(op));
    }
    return ops;
}

}  // namespace velmora::cli
