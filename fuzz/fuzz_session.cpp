// velmora-cli's session mode on fuzzed JSON. Properties: a session either
// runs to a state or is a usage error with one short line; the state dumps
// to JSON that reads back and holds no infinite or undefined number.
// Sessions that would open the save dialog are skipped, so the fuzzer never
// writes files wherever a fuzzed folder points.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/session.h"
#include "fuzz/fuzz_check.h"

using namespace velmora;
using nlohmann::json;

namespace {

// Whether any event names the save menu (the only way to the save dialog).
bool opensSave(const std::string& text) {
    json session;
    try {
        session = json::parse(text);
    } catch (const json::exception&) {
        return false;
    }
    if (!session.is_object()) return false;
    auto events = session.find("events");
    if (events == session.end() || !events->is_array()) return false;
    for (const auto& ev : *events) {
        if (!ev.is_object()) continue;
        for (const auto& value : ev)
            if (value.is_string() && value.get_ref<const std::string&>().find("mnuFileSave") != std::string::npos)
                return true;
    }
    return false;
}

// Every number of the state is finite (nlohmann writes a non-finite one as null).
void checkState(const json& j, int depth) {
    FUZZ_CHECK(depth < 16);
    FUZZ_CHECK(!j.is_null());
    if (j.is_number_float()) FUZZ_CHECK(std::isfinite(j.get<double>()));
    if (j.is_structured())
        for (const auto& v : j) checkState(v, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (opensSave(text)) return 0;
    json state;
    try {
        state = runSession(text, std::filesystem::temp_directory_path().string());
    } catch (const UsageError& e) {
        const std::string message = e.what();
        FUZZ_CHECK(!message.empty() && message.size() < 600);
        FUZZ_CHECK(message.find('\n') == std::string::npos);
        return 0;
    }
    const std::string out = state.dump(2, ' ', false, json::error_handler_t::replace);
    const json back = json::parse(out);
    checkState(back, 0);
    FUZZ_CHECK(back["forms"].size() == 9);
    return 0;
}
