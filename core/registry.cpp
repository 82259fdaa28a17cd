/*
 * Names events for error texts and keeps the wiring as a vector searched linearly, in insertion
 * order.
 */
#include "core/registry.h"

#include <stdexcept>

namespace velmora {

const char* eventName(Event e) {
    switch (e) {
        case Event::Click: return "click";
        case Event::KeyDown: return "key";
        case Event::Change: return "change";
        case Event::GotFocus: return "focus";
        case Event::DblClick: return "dblclick";
        case Event::Load: return "load";
        case Event::Resize: return "resize";
    }
    return "?";
}

void Registry::add(Entry entry) {
    // Both checks run before push_back, so a rejected entry leaves the table unchanged.
    if (find(entry.control, entry.event))
        throw std::logic_error("handler wired twice: " + entry.control + " " + eventName(entry.event));
    for (const auto& a : entry.aliases)
        if (findCommand(a)) throw std::logic_error("alias used twice: " + a);
    entries_.push_back(std::move(entry));
}

const Entry* Registry::find(const std::string& control, Event event) const {
    for (const auto& e : entries_)
        if (e.event == event && e.control == control) return &e;
    return nullptr;
}

const Entry* Registry::findCommand(const std::string& name) const {
    // Only entries with aliases count as commands. A name matches the full control, the part after
    // the first dot ("cmdInverse" for "frmMain.cmdInverse"), or any alias; the earliest entry
    // wins.
    for (const auto& e : entries_) {
        if (e.aliases.empty()) continue;
        if (e.control == name) return &e;
        auto dot = e.control.find('.');
        if (dot != std::string::npos && e.control.compare(dot + 1, std::string::npos, name) == 0) return &e;
        for (const auto& a : e.aliases)
            if (a == name) return &e;
    }
    return nullptr;
}

}  // namespace velmora
