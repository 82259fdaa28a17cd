#include "core/program.h"

#include <new>

#include "core/layout.h"
#include "core/mattext.h"
#include "core/messages.h"

namespace velmora {

Program::Program(Workspace& workspace, Desk& d, const Registry& r) : ws(workspace), desk(d), registry(r) {}

void Program::start(const std::string& programFolder) {
    ws.startUp(programFolder);
    loadForm("frmMain");
    desk.showForm("frmMain");
    dispatch("frmMain", Event::GotFocus);
}

void Program::runGuarded(const Handler& handler, int keyCode) {
    if (inCommand_) {  // a handler run from inside another shares its boundary
        handler(*this, keyCode);
        return;
    }
    inCommand_ = true;
    saved_.clear();
    desk.beginCommand();
    std::string failure, title = "Velmora";
    Icon icon = Icon::None;
    try {
        handler(*this, keyCode);
    } catch (const CommandError& e) {
        failure = e.what();
        title = e.title();
        icon = e.icon();
    } catch (const StoreRangeError&) {
        failure = msg::kStoreTooSmall;
    } catch (const std::bad_alloc&) {
        failure = msg::kOutOfMemory;
    } catch (const std::length_error&) {
        failure = msg::kOutOfMemory;
    } catch (const std::exception&) {
        failure = msg::kInternal;
    }
    if (!failure.empty()) {
        for (const auto& [control, old] : saved_) {
            auto dot = control.find('.');
            if (desk.formState(control.substr(0, dot)) != FormState::NotLoaded) desk.setText(control, old);
        }
    }
    saved_.clear();
    desk.endCommand();
    inCommand_ = false;
    if (!failure.empty()) message(failure, title, icon);
}

bool Program::dispatch(const std::string& control, Event event, int keyCode) {
    const Entry* e = registry.find(control, event);
    if (!e) return false;
    if (e->output != Output::None) lastCommand = control;
    runGuarded(e->handler, keyCode);
    return true;
}

void Program::loadForm(const std::string& form) {
    if (loaded(form)) return;
    desk.createForm(form);
    dispatch(form, Event::Load);
}

void Program::showForm(const std::string& form) {
    loadForm(form);
    desk.showForm(form);
}

void Program::unloadForm(const std::string& form) {
    if (loaded(form)) desk.destroyForm(form);
}

void Program::closeForm(const std::string& form) {
    if (form == "frmMain")
        desk.quit();
    else
        unloadForm(form);
}

void Program::setText(const std::string& control, std::string_view t) {
    auto dot = control.find('.');
    loadForm(control.substr(0, dot));
    if (inCommand_ && !saved_.count(control)) saved_.emplace(control, desk.text(control));
    desk.setText(control, t);
    if (const Entry* e = registry.find(control, Event::Change)) runGuarded(e->handler, 0);
}

std::string Program::textC() const { return loaded("frmC") ? desk.text("frmC.rtxtC") : std::string(); }

void Program::showC(std::string_view t) {
    showForm("frmC");
    setTextC(t);
}

void Program::setMatA() {
    if (!readMatrixText(textA(), ws.MatA, ws.rowA, ws.colA, ReadRule::A, ws.memATate, ws.memAYoko))
        message(msg::kEnlargeA);
}

void Program::setMatB() {
    if (!readMatrixText(textB(), ws.MatB, ws.rowB, ws.colB, ReadRule::B, ws.memBTate, ws.memBYoko))
        message(msg::kEnlargeB);
}

void Program::setMatC() {
    readMatrixText(textC(), ws.MatC, ws.rowC, ws.colC, ReadRule::C, ws.memCTate, ws.memCYoko);
}

void Program::message(const std::string& text, const std::string& title, Icon icon) {
    desk.message(text, title, icon);
}

}  // namespace velmora
