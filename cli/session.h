#pragma once
// velmora-cli's session mode: a JSON list of user events in, the resulting
// program state as JSON out.

#include <string>

#include <nlohmann/json.hpp>

#include "cli/cli_errors.h"
#include "cli/headless_desk.h"
#include "core/program.h"

namespace velmora {

// Applies one event of a session. Throws UsageError for a malformed event or
// one on a form that is not loaded.
void applyEvent(Program& program, HeadlessDesk& desk, const nlohmann::json& event);

// Runs a whole session given as JSON text; defaultFolder is appPath when the
// session names no folder. The text is released once parsed.
nlohmann::json runSession(std::string sessionText, const std::string& defaultFolder);

// The same with the session read from a file descriptor in pieces while it is
// parsed. A closed descriptor, a folder or a read error is a usage error that
// names source (the file, or standard input) and the reason.
nlohmann::json runSessionFrom(int fd, const std::string& defaultFolder,
                              const std::string& source = "standard input");

// The state of the program as JSON.
nlohmann::json stateJson(const Program& program, const HeadlessDesk& desk);

}  // namespace velmora
