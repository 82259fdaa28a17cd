#pragma once
// What the folder and file lists of the load and save dialogs show: real
// folders read with std::filesystem. Shared by the desktop lists and by the
// headless desk of velmora-cli, so both list exactly the same names.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The absolute, normal form of path (relative paths are taken from base, or
// from the current folder when base is empty), without a trailing "/" except
// for the root. Returns an empty text when that folder does not exist.
std::string resolveFolder(const std::string& path, const std::string& base = {});

// Like resolveFolder, but a folder that does not exist gives its nearest
// existing parent folder (at last the root), so a list always shows a folder.
std::string existingFolder(const std::string& path, const std::string& base = {});

// The folders from the root down to folder itself: "/", "/a", "/a/b".
std::vector<std::string> folderChain(const std::string& folder);

// The names of the subfolders of folder, sorted without regard to case;
// hidden folders (names beginning with ".") are left out.
std::vector<std::string> subfolders(const std::string& folder);

// The names of the regular files of folder that match pattern, sorted without
// regard to case. Devices, pipes and folders are never listed.
std::vector<std::string> matchingFiles(const std::string& folder, const std::string& pattern);

// A file name pattern with "*" (any run of characters) and "?" (one
// character), matched without regard to the case of ASCII letters.
bool matchesPattern(std::string_view name, std::string_view pattern);

// Orders names alphabetically without regard to ASCII case.
bool lessNoCase(const std::string& a, const std::string& b);

}  // namespace velmora
