#pragma once
// Reading the JSON of a velmora-cli session: texts moved rather than copied,
// nesting bounded, duplicate keys refused, a descriptor read in pieces.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// A value of the session as an error message shows it: at most `max` bytes
// (cut at a character boundary), control characters escaped, so that the
// message stays one short line whatever the session holds.
std::string shownValue(std::string_view s, std::size_t max = 80);

// The session's value from its text. Throws UsageError for bad JSON.
nlohmann::json parseSessionText(std::string_view text);

// The session's value read from a file descriptor in pieces while it is
// parsed. A closed descriptor, a folder or a read error is a usage error that
// names `source` and the reason.
nlohmann::json parseSessionFrom(int fd, const std::string& source);

}  // namespace velmora
