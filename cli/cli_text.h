#pragma once
// Small text helpers of velmora-cli's command mode.

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

namespace velmora::cli {

// The catalogue text with each "{}" replaced by the next argument, in order.
template <typename... Args>
std::string fill(std::string_view pattern, const Args&... args) {
    std::string values[] = {[](const auto& a) {
        std::ostringstream s;
        s << a;
        return s.str();
    }(args)..., std::string()};
    std::string out;
    std::size_t next = 0, start = 0;
    for (std::size_t at; (at = pattern.find("{}", start)) != std::string_view::npos; start = at + 2) {
        out.append(pattern.substr(start, at - start));
        if (next < sizeof...(Args)) out += values[next++];
    }
    out.append(pattern.substr(start));
    return out;
}

// ASCII letters in lower case, other bytes as they are.
inline std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

}  // namespace velmora::cli
