/*
 * Finds where controls lie on screen and drives them through the input queue. A tap by path
 * resolves the object, takes the centre of its screen rectangle, checks that a tap there reaches
 * it, and only then queues a press and release. Positions come from a frame built anew for each
 * query, so they follow the scene as it is at the call. The state dump reads the components
 * directly and needs no frame.
 */
#include "platform/ui/Automation.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFrame.h"

namespace sw::ui {

bool screenRectOf(const SceneObject& obj, render::Rect& out) {
    if (!obj.activeInHierarchy()) return false;
    Canvas* c = rootCanvasOf(obj);
    if (!c || !c->isLive()) return false;
    UiFrame f = buildFrame();
    const UiNode* n = f.find(&obj);
    if (!n) return false;
    // A rectangle with no area, such as 0 x 40, is replaced by what the object's graphic draws,
    // which moves the centre that taps aim at. Without a graphic the empty rectangle stands and
    // the call still succeeds.
    render::Rect local = localRectOf(&obj);
    if (local.w <= 0 || local.h <= 0)
        if (const Graphic* g = obj.getComponent<Graphic>()) local = g->drawRect();
    out = screenBounds(n->toScreen, local);
    return true;
}

bool screenPointOf(const SceneObject& obj, Vec2& out) {
    render::Rect r;
    if (!screenRectOf(obj, r)) return false;
    out = {r.x + r.w / 2, r.y + r.h / 2};
    return true;
}

SceneObject* hitAt(Vec2 screen) { return raycast(buildFrame(), screen); }

void tapAt(Vec2 screen) {
    input::injectPointer(input::PointerPhase::Down, screen);
    input::injectPointer(input::PointerPhase::Up, screen);
}

bool tap(const std::string& path) {
    SceneObject* o = world().find(path);
    Vec2 p;
    // The order matters: p is set only when screenPointOf succeeds, and the null test guards the
    // dereference.
    if (!o || !screenPointOf(*o, p)) {
        log::warning("tap: no control \"" + path + "\" on screen");
        return false;
    }
    if (!tapReaches(buildFrame(), *o, p)) {
        // This second lookup serves only the message, naming what lies at the point instead.
        SceneObject* hit = hitAt(p);
        log::warning("tap: \"" + path + "\" is covered by \"" + (hit ? hit->path() : std::string("nothing that takes taps")) + "\"");
        return false;
    }
    tapAt(p);
    return true;
}

namespace {
// Four decimals, as the rest of the dump.
double round4(float v) { return std::round(double(v) * 10000.0) / 10000.0; }
}  // namespace

// A key is written only when its component is present, so a missing key means no such control
// rather than a default value.
void describe(const SceneObject& obj, nlohmann::ordered_json& out) {
    if (const Label* l = obj.getComponent<Label>()) out["text"] = l->text;
    if (const Image* i = obj.getComponent<Image>()) {
        out["sprite"] = i->sprite.path;
        if (i->type == ImageType::Filled) out["fill"] = round4(i->fillAmount());
    }
    if (const Graphic* g = obj.getComponent<Graphic>()) out["color"] = {round4(g->color.r), round4(g->color.g), round4(g->color.b), round4(g->color.a)};
    if (const Toggle* t = obj.getComponent<Toggle>()) out["isOn"] = t->isOn();
    if (const Selectable* s = obj.getComponent<Selectable>()) out["interactable"] = s->interactable && s->isInteractable();
}

}  // namespace sw::ui
