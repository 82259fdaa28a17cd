/*
 * Desktop builds a Program on a HeadlessDesk with every command registered, so a handler test can
 * drive it as the windows would, through texts and form.control names. The members are declared in
 * the order registry, ws, desk and then p, so all three exist when p is built from them. click
 * does nothing on a hidden or disabled control, and enter sends key code 13.
 */
#pragma once
// A started program on the headless desk, for handler tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/headless_desk.h"
#include "commands/register_all.h"
#include "core/program.h"

namespace velmora::testing {

struct Desktop {
    Registry registry;
    Workspace ws;
    HeadlessDesk desk;
    Program p{ws, desk, registry};

    explicit Desktop(int capacity = 200) {
        registerAll(registry);
        p.start("/tmp");
        // A capacity other than 200 starts the workspace again with it, after the program's own
        // start.
        if (capacity != 200) {
            ws.startUp("/tmp", capacity);
        }
    }
    void click(const std::string& control) {
        if (desk.visible(control) && desk.enabled(control)) p.dispatch(control, Event::Click);
    }
    void enter(const std::string& control) { p.dispatch(control, Event::KeyDown, 13); }
    void setA(const std::string& t) { p.setTextA(t); }
    void setB(const std::string& t) { p.setTextB(t); }
    std::string A() const { return p.textA(); }
    std::string B() const { return p.textB(); }
    std::string C() const { return p.textC(); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : desk.messages) out.push_back(m.text);
        return out;
    }
    std::string lastMessage() const { return desk.messages.empty() ? std::string() : desk.messages.back().text; }
};

class DesktopTest : public ::testing::Test {
protected:
    Desktop d;
};

}  // namespace velmora::testing
