#include "cli/cli_output.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/messages.h"

namespace velmora::cli {

std::string withEol(std::string_view text, std::string_view eol) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.append(eol);
        } else {
            out.push_back(c);
        }
    }
    if (!out.empty() && (out.size() < eol.size() || out.compare(out.size() - eol.size(), eol.size(), eol) != 0))
        out.append(eol);
    return out;
}

namespace {

template <typename F>
void forEachLine(std::string_view text, F f) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i < text.size() || start < text.size()) f(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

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

std::string number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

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

std::string rgb(const Rgb& c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace

bool numericRows(std::string_view text, std::vector<std::vector<double>>& rows) {
    rows.clear();
    bool ok = true;
    forEachLine(text, [&](std::string_view line) {
        if (!ok || blank(line)) return;
        std::vector<double> row;
        for (std::string_view f : fields(line)) {
            if (f.empty()) continue;
            double v = 0;
            const char* end = f.data() + f.size();
            auto [ptr, ec] = std::from_chars(f.data(), end, v);
            if (ec != std::errc() || ptr != end || !std::isfinite(v)) {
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
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out.append(eol);
        out += withEol(texts[i].second, eol);
    }
    return out;
}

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
                if (f.find_first_of(",\"") != std::string_view::npos) {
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

std::string renderJson(const std::string& command, const std::vector<NamedText>& texts,
                       const std::vector<std::string>& messages, std::string_view eol) {
    nlohmann::ordered_json j;
    j["command"] = command;
    j["texts"] = nlohmann::ordered_json::object();
    for (const auto& [name, text] : texts) j["texts"][name] = withEol(text, eol);
    std::vector<std::vector<double>> rows;
    if (!texts.empty() && numericRows(texts.front().second, rows))
        j["matrix"] = rows;
    else
        j["matrix"] = nullptr;
    // Each message with its kind: "error" (no result) or "note" (it comes with the result).
    j["messages"] = nlohmann::ordered_json::array();
    for (const auto& m : messages)
        j["messages"].push_back({{"text", m}, {"kind", msg::kindOf(m) == msg::Kind::Note ? "note" : "error"}});
    std::string out = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return withEol(out, eol);
}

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
