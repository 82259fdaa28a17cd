#pragma once
// The one table of wiring: control plus event to handler. The Qt windows
// connect their widgets through it and velmora-cli dispatches through it.

#include <functional>
#include <string>
#include <vector>

namespace velmora {

class Program;

enum class Event { Click, KeyDown, Change, GotFocus, DblClick, Load, Resize };

const char* eventName(Event e);

// Every handler takes the program and the key code of a key-down event (0 for
// other events). Handlers are functions named after what they do and the
// event they handle (gaussClick, powerKeyDown, mainLoad) and are registered by
// that name; the two that other commands also call keep the names those
// callers know them by (cmdRegLine_Click, Form_Resize).
using Handler = std::function<void(Program&, int keyCode)>;

// The key code of the Enter key, as key-down events deliver it.
inline constexpr int kEnterKey = 13;

// Where a command writes its result, for velmora-cli's command mode.
enum class Output { None, A, B, C, CB };

struct Entry {
    std::string control{};  // "frmMain.cmdInverse", or a form name for form events
    Event event = Event::Click;
    Handler handler{};
    std::vector<std::string> aliases{};  // short names for velmora-cli's command mode
    Output output = Output::None;
    std::string summary{};  // one line for velmora-cli --help
};

class Registry {
public:
    // Adds an entry; a control and event wired twice is a programming error.
    void add(Entry entry);
    const Entry* find(const std::string& control, Event event) const;
    // Finds a command by alias or control name (case-sensitive).
    const Entry* findCommand(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace velmora
