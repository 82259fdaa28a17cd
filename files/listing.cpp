/*
 * Folder and file listing helpers. Paths are made absolute and normalized, and a missing folder
 * falls back to its nearest existing parent. Folder contents are filtered and sorted without
 * regard to case, with matchesPattern as the file test and lessNoCase as the order.
 */
#include "files/listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace velmora {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A relative path is taken from base, or from the current directory when base is empty, or from
// "/" when that lookup fails. Trailing slashes are then cut, so "/a/b/" becomes "/a/b" while "/"
// stays.
fs::path absoluteNormal(const std::string& path, const std::string& base) {
    std::error_code ec;
    fs::path p(path);
    if (p.is_relative()) {
        fs::path from = base.empty() ? fs::current_path(ec) : fs::path(base);
        if (ec) from = "/";
        p = from / p;
    }
    p = p.lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? fs::path("/") : fs::path(s);
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

template <class Keep>
std::vector<std::string> entries(const std::string& folder, Keep keep) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list. An error part-way through stops with the
    // names read so far.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return out;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (keep(*it, name)) out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end(), lessNoCase);
    return out;
}

}  // namespace

// Compares ASCII letters without case, and a shorter prefix comes first. Names equal but for case
// fall back to byte order, so "A.MAT" precedes "a.mat" and the order is strict.
bool lessNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = lower(a[i]), y = lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string resolveFolder(const std::string& path, const std::string& base) {
    fs::path p = absoluteNormal(path, base);
    return isFolder(p) ? p.string() : std::string();
}

std::string existingFolder(const std::string& path, const std::string& base) {
    fs::path p = absoluteNormal(path, base);
    // Climbs parents until one is a folder, so "/x/y" with only "/x" present yields "/x".
    while (!isFolder(p)) {
        fs::path up = p.parent_path();
        if (up.empty() || up == p) return "/";
        p = up;
    }
    return p.string();
}

std::vector<std::string> folderChain(const std::string& folder) {
    std::vector<std::string> chain;
    fs::path p(folder);
    // Collects from the folder up to the root, then reverses, so "/home/u" gives "/", "/home",
    // "/home/u".
    while (true) {
        chain.push_back(p.string());
        fs::path up = p.parent_path();
        if (up.empty() || up == p) break;
        p = up;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::vector<std::string> subfolders(const std::string& folder) {
    return entries(folder, [](const fs::directory_entry& e, const std::string& name) {
        std::error_code ec;
        return !name.empty() && name[0] != '.' && e.is_directory(ec);
    });
}

std::vector<std::string> matchingFiles(const std::string& folder, const std::string& pattern) {
    return entries(folder, [&](const fs::directory_entry& e, const std::string& name) {
        std::error_code ec;
        return matchesPattern(name, pattern) && e.is_regular_file(ec);
    });
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one back-tracking point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    // A '*' matches any run of characters, a '?' matches one, and other characters match ignoring
    // ASCII case. On a mismatch the last '*' absorbs one more character and matching resumes after
    // it; for "A.MAT" against "*.mat", the star takes "A".
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace velmora
