/*
 * Keeps each form in memory as a record of its state, caption and controls, keyed by form name and
 * then by control name. The constructor makes a NotLoaded entry for each defined form. createForm
 * fills it from the form definition and marks it Hidden, showForm marks it Shown, and destroyForm
 * or quit reset it to an empty record. Control calls go through find, which splits "form.control"
 * at the first dot and answers only for a loaded form. So on a missing or unloaded control, reads
 * give empty text or false and writes are dropped.
 */
#include "cli/headless_desk.h"

#include <stdexcept>
#include <utility>

namespace velmora {

HeadlessDesk::HeadlessDesk() {
    // operator[] default-constructs a NotLoaded record for each form, so formState and find know
    // every defined form before createForm runs.
    for (const auto& f : formDefs()) forms_[f.name];
}

FormState HeadlessDesk::formState(const std::string& form) const {
    auto it = forms_.find(form);
    return it == forms_.end() ? FormState::NotLoaded : it->second.state;
}

void HeadlessDesk::createForm(const std::string& name) {
    const FormDef* def = findForm(name);
    if (!def) throw std::logic_error("no such form: " + name);
    FormRecord rec;
    rec.state = FormState::Hidden;
    rec.caption = def->caption;
    for (const auto& c : def->controls) rec.controls[c.name] = ControlState{"", c.visible, c.enabled};
    // Recreating a form replaces its whole record, so texts and flags from an earlier load are
    // lost and each control starts from its definition.
    forms_[name] = std::move(rec);
    if (name == "frmGraph") graph.reopen();
}

GraphView* HeadlessDesk::graphView() {
    // The graph object always exists, but it is handed out only while frmGraph is loaded.
    return formState("frmGraph") == FormState::NotLoaded ? nullptr : &graph;
}

void HeadlessDesk::showForm(const std::string& form) {
    auto it = forms_.find(form);
    if (it != forms_.end() && it->second.state != FormState::NotLoaded) it->second.state = FormState::Shown;
}

void HeadlessDesk::destroyForm(const std::string& form) {
    auto it = forms_.find(form);
    if (it == forms_.end()) return;
    it->second = FormRecord{};
    // A focus "F.x" is cleared when form F goes; matching on "F." with the dot leaves a focus on
    // form "F2" alone.
    if (focus_.rfind(form + ".", 0) == 0) focus_.clear();
}

std::string HeadlessDesk::caption(const std::string& form) const {
    auto it = forms_.find(form);
    return it == forms_.end() ? std::string() : it->second.caption;
}

void HeadlessDesk::setCaption(const std::string& form, const std::string& caption) {
    auto it = forms_.find(form);
    if (it != forms_.end() && it->second.state != FormState::NotLoaded) it->second.caption = caption;
}

const HeadlessDesk::ControlState* HeadlessDesk::find(const std::string& control) const {
    auto dot = control.find('.');
    if (dot == std::string::npos) return nullptr;
    auto f = forms_.find(control.substr(0, dot));
    if (f == forms_.end() || f->second.state == FormState::NotLoaded) return nullptr;
    auto c = f->second.controls.find(control.substr(dot + 1));
    return c == f->second.controls.end() ? nullptr : &c->second;
}

HeadlessDesk::ControlState* HeadlessDesk::find(const std::string& control) {
    // Reuses the const lookup; dropping the constness gives back a pointer into forms_, which this
    // non-const object may change.
    return const_cast<ControlState*>(static_cast<const HeadlessDesk*>(this)->find(control));
}

bool HeadlessDesk::exists(const std::string& control) const { return find(control) != nullptr; }

const HeadlessDesk::FormRecord& HeadlessDesk::form(const std::string& form) const { return forms_.at(form); }

std::string HeadlessDesk::text(const std::string& control) const {
    const ControlState* c = find(control);
    return c ? c->text : std::string();
}

const std::string* HeadlessDesk::heldText(const std::string& control) const {
    // The static empty string lets callers use the pointer without a null check, and it stays
    // valid for the whole program.
    static const std::string none;
    const ControlState* c = find(control);
    return c ? &c->text : &none;
}

std::string HeadlessDesk::takeText(const std::string& control) {
    ControlState* c = find(control);
    // std::exchange hands back the old text and leaves the control empty in one step.
    return c ? std::exchange(c->text, std::string()) : std::string();
}

void HeadlessDesk::setText(const std::string& control, std::string_view text) {
    if (ControlState* c = find(control)) c->text.assign(text);
}

void HeadlessDesk::setText(const std::string& control, std::string&& text) {
    if (ControlState* c = find(control)) c->text = std::move(text);
}

bool HeadlessDesk::visible(const std::string& control) const {
    const ControlState* c = find(control);
    return c && c->visible;
}

void HeadlessDesk::setVisible(const std::string& control, bool on) {
    if (ControlState* c = find(control)) c->visible = on;
}

bool HeadlessDesk::enabled(const std::string& control) const {
    const ControlState* c = find(control);
    return c && c->enabled;
}

void HeadlessDesk::setEnabled(const std::string& control, bool on) {
    if (ControlState* c = find(control)) c->enabled = on;
}

void HeadlessDesk::setFocus(const std::string& control) {
    if (find(control)) focus_ = control;
}

void HeadlessDesk::showMessage(const std::string& text, const std::string& title, Icon icon,
                               const std::string& details) {
    // The message is only recorded; nothing is shown and nothing waits for an answer.
    messages.push_back({text, title, icon, details});
}

void HeadlessDesk::quit() {
    quitRequested = true;
    // Each form is reset to NotLoaded rather than erased, so formState still knows every form name
    // after quit.
    for (auto& [name, rec] : forms_) rec = FormRecord{};
    focus_.clear();
}

}  // namespace velmora
