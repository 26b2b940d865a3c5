/*
 * Turns presses, releases and bound keys into a single path, click(), which runs the code
 * listeners and then the authored calls. Creation resolves the authored method names into bound_,
 * so a click does no name lookup. Key codes are cached beside the names they came from. Each
 * update polls them after the Selectable's own update.
 */
#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Focus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFrame.h"

namespace sw::ui {
namespace {

// Whether a tap at the button's centre would reach it: an open panel over it takes its keys too.
bool reachable(const SceneObject& obj) {
    // Kept for its storage; walked only on the frames a bound key goes down.
    static UiFrame frame;
    buildFrame(frame);
    const UiNode* n = frame.find(&obj);
    if (!n) return false;
    render::Rect r = screenBounds(n->toScreen, localRectOf(&obj));
    return tapReaches(frame, obj, {r.x + r.w / 2, r.y + r.h / 2});
}

}  // namespace

void Button::fields(Fields<Button>& f) {
    selectableFields(f);
    f.add("onClick", &Button::clickActions).add("fireOnPress", &Button::fireOnPress).add("keys", &Button::keys);
}

// A binding that can't be resolved is logged and skipped, so the button's other bindings still
// work.
void Button::onCreate() {
    const std::string where = gameObject() ? gameObject()->path() : std::string("?");
    for (const ActionBinding& b : clickActions) {
        Component* target = b.target.get();
        if (!target) {
            log::error("Button \"" + where + "\": onClick target of \"" + b.method + "\" is missing");
            continue;
        }
        actions::Call call = actions::find(*target, b.method);
        if (!call) {
            log::error("Button \"" + where + "\": no method \"" + b.method + "\" offered by its target");
            continue;
        }
        // The reference is stored instead of the raw pointer, so click() can ask again whether the
        // target still exists.
        bound_.push_back({b.target, std::move(call)});
    }
    for (const std::string& k : keys)
        if (!input::keyFromName(k)) log::error("Button \"" + where + "\": unknown key \"" + k + "\"");
    keyCodes();
}

// Interactability is tested once, before anything runs. Targets are looked up one at a time,
// because a listener or an earlier call may have removed a later one.
void Button::click() {
    if (!isInteractable()) return;
    punch();
    onClick.invoke();
    for (const Bound& b : bound_)
        if (Component* c = b.target.get()) b.call(*c);
}

void Button::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    // The press and release handlers test fireOnPress in opposite ways, so one tap clicks once,
    // not twice.
    if (fireOnPress) click();
}

void Button::onPointerClick(const PointerEventData&) {
    if (!fireOnPress) click();
}

const std::vector<input::Key>& Button::keyCodes() {
    // Comparing the names lets keys change at run time. Unknown names yield no code, so keyCodes_
    // can be shorter than keys.
    if (keys != keyNames_) {
        keyNames_ = keys;
        keyCodes_.clear();
        for (const std::string& name : keys)
            if (auto k = input::keyFromName(name)) keyCodes_.push_back(*k);
    }
    return keyCodes_;
}

void Button::onUpdate() {
    Selectable::onUpdate();
    // Enter, Space or PadA of this frame may already have pressed the focused control.
    bool taken = focusTookKeyPress();
    for (input::Key k : keyCodes())
        if (input::keyDown(k)) {
            // Skips just this key: with Enter taken by the focused control, another bound key
            // pressed in the same frame can still click.
            if (taken && (k == input::Key::Enter || k == input::Key::Space || k == input::Key::PadA)) continue;
            // The reachability test comes last because it builds a whole frame.
            if (isInteractable() && gameObject() && reachable(*gameObject())) click();
            // Two bound keys going down in one frame give at most one click, and a refused click
            // also ends the search.
            break;
        }
}

}  // namespace sw::ui
