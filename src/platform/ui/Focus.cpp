#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/System.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFrame.h"

namespace sw::ui {
namespace {

ObjRef g_focus;
// Above every canvas, overlays included.
constexpr int kFocusRingLayer = render::kOverlayLayer + 100000;

struct Candidate {
    SceneObject* obj;
    render::Rect rect;
    Vec2 centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};

bool related(const SceneObject* a, const SceneObject* b) {
    return a == b || a->isChildOf(b) || b->isChildOf(a);
}

std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
    const UiFrame frame = buildFrame();
    for (const UiBatch& b : frame.batches)
        for (const UiNode& n : b.nodes) {
            auto* s = n.obj->getComponent<Selectable>();
            if (!s || !s->isInteractable() || n.alpha <= 0.01f) continue;
            if (const Graphic* g = s->lookGraphic(); g && g->color.a <= 0.01f) continue;
            render::Rect local = localRectOf(n.obj);
            if ((local.w <= 0 || local.h <= 0) && n.graphic) local = n.graphic->drawRect();
            if (local.w <= 0 || local.h <= 0) continue;
            Candidate c{n.obj, screenBounds(n.toScreen, local)};
            if (n.clip) c.rect = intersectRects(c.rect, *n.clip);
            if (c.rect.w <= 0 || c.rect.h <= 0) continue;
            const SceneObject* hit = raycast(frame, c.centre());
            if (!hit || !related(hit, n.obj)) continue;
            out.push_back(c);
        }
    // Reading order: rows from the top (y up), then left to right. Centres within a few pixels of
    // height count as one row.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        const float dy = a.centre().y - b.centre().y;
        if (std::abs(dy) > 4.0f) return dy > 0;
        return a.centre().x < b.centre().x;
    });
    return out;
}

const Candidate* findIn(const std::vector<Candidate>& all, const SceneObject* obj) {
    for (const Candidate& c : all)
        if (c.obj == obj) return &c;
    return nullptr;
}

// The nearest candidate in a direction: distance along it, plus twice the sideways offset, so a
// control straight ahead beats a closer one off to the side.
SceneObject* nearest(const std::vector<Candidate>& all, const Candidate& from, Vec2 dir) {
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const Vec2 c0 = from.centre();
    for (const Candidate& c : all) {
        if (c.obj == from.obj) continue;
        const Vec2 d{c.centre().x - c0.x, c.centre().y - c0.y};
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2.0f * side;
        if (score < bestScore) {
            bestScore = score;
            best = c.obj;
        }
    }
    return best;
}

}  // namespace

SceneObject* focused() {
    SceneObject* o = g_focus.get();
    if (!o) return nullptr;
    if (!findIn(candidates(), o)) {
        g_focus = {};
        return nullptr;
    }
    return o;
}

bool setFocus(SceneObject* control) {
    if (!control) {
        g_focus = {};
        return true;
    }
    if (!findIn(candidates(), control)) return false;
    g_focus = control;
    return true;
}

void clearFocus() { g_focus = {}; }

std::vector<SceneObject*> focusableControls() {
    std::vector<SceneObject*> out;
    for (const Candidate& c : candidates()) out.push_back(c.obj);
    return out;
}

bool moveFocus(FocusMove move) {
    const std::vector<Candidate> all = candidates();
    if (all.empty()) {
        g_focus = {};
        return false;
    }
    const Candidate* from = findIn(all, g_focus.get());
    SceneObject* to = nullptr;
    const bool backwards = move == FocusMove::Up || move == FocusMove::Previous;
    if (!from) {
        to = backwards ? all.back().obj : all.front().obj;
    } else if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto i = size_t(from - all.data());
        to = all[(i + (backwards ? all.size() - 1 : 1)) % all.size()].obj;
    } else {
        const Vec2 dir = move == FocusMove::Up     ? Vec2{0, 1}
                         : move == FocusMove::Down ? Vec2{0, -1}
                         : move == FocusMove::Left ? Vec2{-1, 0}
                                                   : Vec2{1, 0};
        to = nearest(all, *from, dir);
    }
    if (!to || to == g_focus.get()) return false;
    g_focus = to;
    return true;
}

bool pressFocused() {
    SceneObject* o = focused();
    if (!o) return false;
    if (auto* s = o->getComponent<Selectable>()) s->submit();
    return true;
}

bool focusTakesKey(input::Key k) {
    return (k == input::Key::Enter || k == input::Key::PadA) && g_focus.get() != nullptr;
}

namespace {

class FocusNavigator final : public System {
public:
    const char* name() const override { return "ui-focus"; }
    // After the pointer events (110): a press this frame has already taken the focus away.
    int order() const override { return 115; }
    void pollInput() override {
        using input::Key;
        if (input::pointerPressed()) clearFocus();
        struct Binding {
            Key key;
            FocusMove move;
        };
        static constexpr Binding kMoves[] = {
            {Key::Up, FocusMove::Up},       {Key::PadUp, FocusMove::Up},     {Key::Down, FocusMove::Down},
            {Key::PadDown, FocusMove::Down}, {Key::Left, FocusMove::Left},   {Key::PadLeft, FocusMove::Left},
            {Key::Right, FocusMove::Right},  {Key::PadRight, FocusMove::Right}, {Key::Tab, FocusMove::Next}};
        for (const Binding& b : kMoves)
            if (input::keyDown(b.key)) moveFocus(b.move);
        if (input::keyDown(Key::Enter) || input::keyDown(Key::PadA)) pressFocused();
    }
    void shutdown() override { clearFocus(); }
};

FocusNavigator& navigator() {
    static FocusNavigator n;
    return n;
}

// A rounded, softly pulsing ring just outside the focused control.
void drawRing(render::DrawList& out) {
    SceneObject* o = g_focus.get();
    if (!o) return;
    const std::vector<Candidate> all = candidates();
    const Candidate* c = findIn(all, o);
    if (!c) return;
    constexpr float kPad = 8.0f;
    render::RectItem ring;
    ring.space = render::Space::Screen;
    ring.rect = {c->rect.x - kPad, c->rect.y - kPad, c->rect.w + 2 * kPad, c->rect.h + 2 * kPad};
    ring.color = {1, 1, 1, 0};
    ring.cornerRadius = 18.0f;
    ring.borderWidth = 6.0f;
    const float pulse = 0.75f + 0.25f * std::sin(float(Time::unscaledTime()) * 6.0f);
    ring.borderColor = {1.0f, 0.84f, 0.32f, pulse};
    ring.layer = kFocusRingLayer;
    out.add(ring);
}

int g_ringSource = 0;

}  // namespace

void installFocus() {
    engine::addSystem(&navigator());
    if (!g_ringSource) g_ringSource = render::addDrawSource("ui-focus", 110, drawRing);
}

void uninstallFocus() {
    engine::removeSystem(&navigator());
    if (g_ringSource) render::removeDrawSource(g_ringSource);
    g_ringSource = 0;
    clearFocus();
}

}  // namespace sw::ui
