/*
 * Runs a headless session: a JSON object with an optional "folder" and an "events" list starts a
 * Program on a fresh Workspace and HeadlessDesk, applies the events in order and returns the final
 * state as JSON. apply checks each event's names, forms and values and throws UsageError for
 * anything it cannot use, then changes the desk or dispatches an event to the program. stateOf
 * collects messages, forms, workspace values and the graph's last pass. When the session ends, the
 * large texts are moved out of the desk and the workspace instead of being copied. applyEvent and
 * stateJson run the same steps on a desk the caller keeps.
 */
#include "cli/session.h"

#include "cli/session_json.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/register_all.h"
#include "core/layout.h"
#include "core/messages.h"
#include "files/listing.h"

namespace velmora {

using nlohmann::json;

namespace {

// An event described by its keys only, never by its (possibly huge or deeply
// nested) values.
std::string describe(const json& ev) {
    // A non-object is named only by its JSON type, for example "a JSON array".
    if (!ev.is_object()) return std::string("a JSON ") + ev.type_name();
    std::string keys;
    int n = 0;
    for (auto it = ev.begin(); it != ev.end(); ++it) {
        // Only the first four keys are listed. A fifth key adds ", ..." and ends the loop, so an
        // event with ten keys still gives a short message.
        if (n++ == 4) {
            keys += ", ...";
            break;
        }
        if (!keys.empty()) keys += ", ";
        keys += "\"" + shownValue(it.key()) + "\"";
    }
    return "an event with keys {" + keys + "}";
}

// The text stays in the event: a large text is not copied on its way to the desk.
const std::string& requireString(const json& ev, const char* key) {
    auto it = ev.find(key);
    if (it == ev.end() || !it->is_string())
        throw UsageError(std::string("event needs a text \"") + key + "\": " + describe(ev));
    // The reference points into the event itself. It stays valid only while the event lives and
    // its "text" member has not been moved from.
    return it->get_ref<const std::string&>();
}

// Resolves a control of a loaded form, or throws.
std::string requireControl(const HeadlessDesk& desk, const std::string& name) {
    const FormDef* form = nullptr;
    // findControl also reports the control's form, whose load state decides the second check.
    const ControlDef* def = findControl(name, &form);
    if (!def) throw UsageError("no such control: " + shownValue(name));
    if (desk.formState(form->name) == FormState::NotLoaded)
        throw UsageError("form is not loaded: " + form->name);
    return name;
}

const char* stateName(FormState s) {
    switch (s) {
        case FormState::NotLoaded: return "not loaded";
        case FormState::Hidden: return "hidden";
        case FormState::Shown: return "shown";
    }
    // Reached only for a value outside the three enumerators, which a switch on an enum does not
    // exclude.
    return "not loaded";
}

// The drawing passes of the graph window: how many, and the operations of the
// last one. Placing controls and moving the current point are not shown.
json graphJson(const RecordingGraphView& graph) {
    json ops = json::array();
    auto color = [](const Rgb& c) { return json::array({c.r, c.g, c.b}); };
    // Only the last pass is listed, while "passes" counts all of them.
    for (const auto& op : graph.lastPass()) {
        switch (op.kind) {
            case GraphOpKind::Clear: ops.push_back(json{{"op", "clear"}}); break;
            case GraphOpKind::Text:
                ops.push_back(json{{"op", "text"}, {"x", op.x}, {"y", op.y}, {"text", op.text}});
                break;
            case GraphOpKind::Line:
                ops.push_back(json{{"op", "line"}, {"x1", op.x}, {"y1", op.y}, {"x2", op.x2}, {"y2", op.y2},
                               {"color", color(op.color)}});
                break;
            case GraphOpKind::Dot:
                ops.push_back(json{{"op", "dot"}, {"x", op.x}, {"y", op.y}, {"color", color(op.color)}});
                break;
            case GraphOpKind::Width: ops.push_back(json{{"op", "width"}, {"px", op.px}}); break;
            case GraphOpKind::Message: ops.push_back(json{{"op", "message"}, {"text", op.text}}); break;
            case GraphOpKind::Place:
            case GraphOpKind::Move: break;
        }
    }
    return {{"passes", graph.passes()}, {"ops", ops}};
}

// A number of twips for a window size, or a usage error.
double requireSize(const json& ev, const char* key) {
    auto it = ev.find(key);
    // NaN and infinities are rejected; integers pass as numbers and are read as double.
    if (it == ev.end() || !it->is_number() || !std::isfinite(it->get<double>()))
        throw UsageError(std::string("a resize event needs a number \"") + key + "\"");
    return it->get<double>();
}

}  // namespace

namespace {

// One event; `owned` is the same event when the caller gives it up, so that
// the text of a "set" moves into the desk instead of being copied.
void apply(Program& p, HeadlessDesk& desk, const json& ev, json* owned) {
    if (!ev.is_object()) throw UsageError("an event must be an object");
    // Once the program has asked to quit, every further object event fails, whatever its kind.
    if (desk.quitRequested) throw UsageError("the program has ended; no window is loaded");
    // The first key found in this order decides the kind. An event holding both "set" and "click"
    // is a set, and other keys are ignored.
    if (ev.contains("set")) {
        std::string ctl = requireControl(desk, requireString(ev, "set"));
        const ControlDef* def = findControl(ctl);
        if (!holdsText(def->kind)) throw UsageError("not a text area or text box: " + shownValue(ctl));
        const std::string& text = requireString(ev, "text");
        // With owned, the string is moved out of the event, leaving it (and `text`) in a
        // moved-from state. requireString above guarantees that find succeeds and gives a string.
        if (owned)
            p.setText(ctl, std::move(owned->find("text")->get_ref<std::string&>()));
        else
            p.setText(ctl, text);
    } else if (ev.contains("click")) {
        std::string ctl = requireString(ev, "click");
        // A loaded form named on its own gets the click. A form that is not loaded falls through
        // to requireControl, which reports "no such control".
        if (!findControl(ctl) && findForm(ctl) && desk.formState(ctl) != FormState::NotLoaded) {
            p.dispatch(ctl, Event::Click);  // a click on the form itself
            return;
        }
        requireControl(desk, ctl);
        // Clicks on hidden or disabled controls are dropped without an error. The name checks
        // before this still fail on a bad name.
        if (!desk.visible(ctl) || !desk.enabled(ctl)) return;
        p.dispatch(ctl, Event::Click);
    } else if (ev.contains("key")) {
        std::string ctl = requireControl(desk, requireString(ev, "key"));
        auto code = ev.find("code");
        if (code == ev.end() || !code->is_number_integer()) throw UsageError("a key event needs an integer \"code\"");
        // A key code is 16 bits; a larger number must not wrap around to another key.
        const bool inRange = code->is_number_unsigned() ? code->get<std::uint64_t>() <= 65535
                                                        : code->get<std::int64_t>() >= 0 && code->get<std::int64_t>() <= 65535;
        if (!inRange) throw UsageError("a key code must be from 0 to 65535: " + shownValue(code->dump()));
        if (!desk.visible(ctl) || !desk.enabled(ctl)) return;
        p.dispatch(ctl, Event::KeyDown, static_cast<int>(code->get<std::int64_t>()));
    } else if (ev.contains("dblclick")) {
        std::string ctl = requireControl(desk, requireString(ev, "dblclick"));
        if (!desk.visible(ctl) || !desk.enabled(ctl)) return;
        p.dispatch(ctl, Event::DblClick);
    } else if (ev.contains("focus")) {
        std::string ctl = requireString(ev, "focus");
        // Focus on a form only dispatches GotFocus. A control first becomes the desk's focus, so
        // its handler runs with the focus already set.
        if (findForm(ctl) && !findControl(ctl)) {
            if (desk.formState(ctl) == FormState::NotLoaded) throw UsageError("form is not loaded: " + shownValue(ctl));
            p.dispatch(ctl, Event::GotFocus);
            return;
        }
        requireControl(desk, ctl);
        if (!desk.visible(ctl) || !desk.enabled(ctl)) return;
        desk.setFocus(ctl);
        p.dispatch(ctl, Event::GotFocus);
    } else if (ev.contains("resize")) {
        std::string form = requireString(ev, "resize");
        if (!findForm(form)) throw UsageError("no such form: " + shownValue(form));
        // Only frmGraph may be resized. The graph is resized before the Resize event, so the
        // handler sees the new size.
        if (form != "frmGraph") throw UsageError("only the graph window can be resized: " + shownValue(form));
        if (desk.formState(form) == FormState::NotLoaded) throw UsageError("form is not loaded: " + shownValue(form));
        const double width = requireSize(ev, "width"), height = requireSize(ev, "height");
        desk.graph.resize(width, height);
        p.dispatch(form, Event::Resize);
    } else if (ev.contains("path")) {
        // A folder list or file list moves to a folder (relative to its own
        // path) that must exist; its Change handler runs.
        std::string ctl = requireControl(desk, requireString(ev, "path"));
        const Kind kind = findControl(ctl)->kind;
        if (kind != Kind::DirList && kind != Kind::FileList) throw UsageError("not a folder list or file list: " + shownValue(ctl));
        const std::string value = requireString(ev, "value");
        // The value is resolved against the list's current path, and an empty result means that no
        // such folder exists. Both this and the kind check fail even when the list is hidden or
        // disabled.
        const std::string folder = resolveFolder(value, desk.listPath(ctl));
        if (folder.empty()) throw UsageError("no such folder: " + shownValue(value));
        if (!desk.visible(ctl) || !desk.enabled(ctl)) return;
        desk.setListPath(ctl, folder);
        p.dispatch(ctl, Event::Change);
    } else if (ev.contains("select")) {
        // Selects a name the file list shows; "" selects nothing.
        std::string ctl = requireControl(desk, requireString(ev, "select"));
        if (findControl(ctl)->kind != Kind::FileList) throw UsageError("not a file list: " + shownValue(ctl));
        const std::string item = requireString(ev, "item");
        const auto items = desk.listItems(ctl);
        // An empty item clears the selection. Any other item must equal one of the names the list
        // currently shows.
        if (!item.empty() && std::find(items.begin(), items.end(), item) == items.end())
            throw UsageError("the file list does not show " + shownValue(item) + ": " + shownValue(ctl));
        if (!desk.visible(ctl) || !desk.enabled(ctl)) return;
        // A selection dispatches no event to the program.
        desk.setListSelection(ctl, item);
    } else if (ev.contains("close")) {
        std::string form = requireString(ev, "close");
        if (!findForm(form)) throw UsageError("no such form: " + shownValue(form));
        if (desk.formState(form) == FormState::NotLoaded) throw UsageError("form is not loaded: " + shownValue(form));
        p.closeForm(form);
    } else {
        throw UsageError("unknown event: " + describe(ev));
    }
}

}  // namespace

// Without an owned event, texts are copied and the event is left unchanged.
void applyEvent(Program& p, HeadlessDesk& desk, const json& ev) { apply(p, desk, ev, nullptr); }

namespace {

// The state. With `owned` (the session is over), the texts of that desk and
// the workspace's memory text move into it, so a large text is held once.
json stateOf(const Program& p, const HeadlessDesk& desk, HeadlessDesk* owned, std::string* ownedMemText) {
    const Workspace& ws = p.ws;
    json out;
    json messages = json::array();
    for (const auto& m : desk.messages) {
        json box = {{"text", m.text},
                    {"title", m.title},
                    {"icon", m.icon == Icon::Exclamation ? "exclamation" : "none"},
                    {"kind", msg::kindOf(m.text) == msg::Kind::Note ? "note" : "error"}};
        if (!m.details.empty()) box["details"] = m.details;  // why an internal error appeared
        messages.push_back(std::move(box));
    }
    out["messages"] = std::move(messages);
    // With ownedMemText, the workspace's text is moved into the state and the workspace keeps a
    // moved-from string.
    out["memText"] = ownedMemText ? json(std::move(*ownedMemText)) : json(ws.memText);
    out["focus"] = desk.focus();
    json forms = json::object();
    for (const auto& def : formDefs()) {
        const auto& rec = desk.form(def.name);
        json f;
        f["state"] = stateName(rec.state);
        if (rec.state != FormState::NotLoaded) {
            f["caption"] = rec.caption;
            json texts = json::object();
            std::vector<std::string> hidden, disabled;
            for (const auto& c : def.controls) {
                // at() throws std::out_of_range if the desk's record lacks a control the
                // definition lists.
                const auto& st = rec.controls.at(c.name);
                // The owned desk is looked up by "form.control", for example "frmMain.txtA"; texts
                // are taken from it rather than copied from the const view.
                if (holdsText(c.kind)) texts[c.name] = owned ? json(owned->takeText(def.name + "." + c.name)) : json(st.text);
                if (!st.visible) hidden.push_back(c.name);
                if (!st.enabled) disabled.push_back(c.name);
            }
            // Hidden and disabled names are written in alphabetical order, not in definition
            // order.
            std::sort(hidden.begin(), hidden.end());
            std::sort(disabled.begin(), disabled.end());
            f["texts"] = std::move(texts);
            f["hidden"] = std::move(hidden);
            f["disabled"] = std::move(disabled);
            // Labels whose caption a handler set (the memory size labels), and
            // the folder and file lists with what they show.
            json labels = json::object(), lists = json::object();
            for (const auto& c : def.controls) {
                const auto& st = rec.controls.at(c.name);
                // A label appears only when its text is not empty.
                if (c.kind == Kind::Label && !st.text.empty()) labels[c.name] = st.text;
                if (c.kind == Kind::DirList || c.kind == Kind::FileList) {
                    json l = {{"path", st.path}, {"items", st.items}};
                    if (c.kind == Kind::FileList) l["selected"] = st.selected;
                    lists[c.name] = std::move(l);
                }
            }
            // The "labels" and "lists" keys are left out entirely for a form that has none.
            if (!labels.empty()) f["labels"] = std::move(labels);
            if (!lists.empty()) f["lists"] = std::move(lists);
        }
        forms[def.name] = std::move(f);
    }
    out["forms"] = std::move(forms);
    // JSON has no NaN or infinity, so such values are written as 0; eps set to infinity, for
    // example, appears as 0.
    auto finite = [](double v) { return std::isfinite(v) ? json(v) : json(0.0); };
    json w;
    w["rowA"] = ws.rowA;
    w["colA"] = ws.colA;
    w["rowB"] = ws.rowB;
    w["colB"] = ws.colB;
    w["rowC"] = ws.rowC;
    w["colC"] = ws.colC;
    w["memATate"] = ws.memATate;
    w["memAYoko"] = ws.memAYoko;
    w["memBTate"] = ws.memBTate;
    w["memBYoko"] = ws.memBYoko;
    w["memCTate"] = ws.memCTate;
    w["memCYoko"] = ws.memCYoko;
    w["eps"] = finite(ws.eps);
    w["appPath"] = ws.appPath;
    // Each store is written as [xMax, yMax].
    w["stores"] = {{"MatA", {ws.MatA.xMax(), ws.MatA.yMax()}},
                   {"MatB", {ws.MatB.xMax(), ws.MatB.yMax()}},
                   {"MatC", {ws.MatC.xMax(), ws.MatC.yMax()}}};
    w["graphCount"] = ws.graphCount;
    w["graphTitle"] = ws.graphTitle;
    w["vecXMax"] = finite(ws.vecXMax);
    w["vecXMin"] = finite(ws.vecXMin);
    w["vecYMax"] = finite(ws.vecYMax);
    w["vecYMin"] = finite(ws.vecYMin);
    w["regAonBSlope"] = finite(ws.regAonBSlope);
    w["regBonASlope"] = finite(ws.regBonASlope);
    w["regAonBIntercept"] = finite(ws.regAonBIntercept);
    w["regBonAIntercept"] = finite(ws.regBonAIntercept);
    out["workspace"] = std::move(w);
    out["graph"] = graphJson(desk.graph);
    return out;
}

}  // namespace

json stateJson(const Program& p, const HeadlessDesk& desk) {
    return stateOf(p, desk, nullptr, nullptr);
}

namespace {

json runParsed(json session, const std::string& defaultFolder) {
    if (!session.is_object()) throw UsageError("a session must be a JSON object");
    std::string folder = defaultFolder;
    if (auto it = session.find("folder"); it != session.end()) {
        if (!it->is_string()) throw UsageError("\"folder\" must be a text");
        folder = it->get<std::string>();
    }
    // The events are used where they are; a copy of a deep value would recurse.
    json noEvents = json::array();
    json* events = &noEvents;
    if (auto it = session.find("events"); it != session.end()) {
        if (!it->is_array()) throw UsageError("\"events\" must be a list");
        events = &*it;
    }
    // Unknown keys are checked after "folder" and "events", so a "folder" that is not a text is
    // reported before an unknown key.
    for (auto it = session.begin(); it != session.end(); ++it)
        if (it.key() != "folder" && it.key() != "events") throw UsageError("unknown session key: " + shownValue(it.key()));

    // Every session gets its own registry, workspace and desk, so no state carries over from one
    // run to another.
    Registry registry;
    registerAll(registry);
    Workspace ws;
    HeadlessDesk desk;
    Program program(ws, desk, registry);
    program.start(folder);
    for (auto& ev : *events) {
        apply(program, desk, ev, &ev);  // a text it sets moves into the desk
        // Each event is freed once it has been applied, which also drops any text moved out of it,
        // so events already used do not stay in memory.
        ev = nullptr;
    }
    // The same desk is read as const and given as owned: text controls are taken from it, and
    // everything else is read in place.
    return stateOf(program, desk, &desk, &ws.memText);
}

}  // namespace

json runSession(std::string sessionText, const std::string& defaultFolder) {
    json session = parseSessionText(sessionText);
    // Swapping with an empty string releases the text's capacity, which clear() would keep.
    std::string().swap(sessionText);  // the parsed session holds everything now
    return runParsed(std::move(session), defaultFolder);
}

json runSessionFrom(int fd, const std::string& defaultFolder, const std::string& source) {
    json session = parseSessionFrom(fd, source);
    return runParsed(std::move(session), defaultFolder);
}

}  // namespace velmora
