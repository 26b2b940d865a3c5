/*
 * Moves a keyboard and pad focus among the controls and draws a ring around the focused one. It
 * all rests on candidates(), which rebuilds the list of reachable controls on each call, so moves,
 * presses and the ring judge the scene as it stands. The chosen control is held in the shared
 * state g and may stay there while out of reach. FocusSystem reads the keys when input is polled,
 * and a separate draw source paints the ring.
 */
#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/System.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFrame.h"

namespace sw::ui {
namespace {

struct Candidate {
    Selectable* control;
    render::Rect rect;
    Vec2 centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};

struct State {
    Ref<Selectable> focus;
    bool tookKeyPress = false;
};
State g;

// The controls a tap could reach now, in reading order (rows from the top, then left to right).
std::vector<Candidate> candidates() {
    std::vector<Selectable*> all;
    world().findObjectsOfType<Selectable>(all);
    UiFrame frame = buildFrame();
    std::vector<Candidate> out;
    for (Selectable* s : all) {
        if (!s->isInteractable()) continue;
        const UiNode* n = frame.find(s->gameObject());
        if (!n || n->alpha <= 0.01f) continue;
        render::Rect local = localRectOf(s->gameObject());
        if (local.w <= 0 || local.h <= 0) continue;
        Candidate c{s, screenBounds(n->toScreen, local)};
        // The clipped rectangle is kept, so the tap test, the moves and the ring use the visible
        // part: a control 100 high with 60 cut off is judged at the middle of the remaining 40.
        if (n->clip) c.rect = intersectRects(c.rect, *n->clip);
        if (c.rect.w <= 0 || c.rect.h <= 0) continue;
        if (!tapReaches(frame, *s->gameObject(), c.centre())) continue;
        out.push_back(c);
    }
    // Centres within a third of the smaller height share a row.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.centre().y > b.centre().y; });
    // Holds the first index of each row, closed by the list's size; an empty list gives one empty
    // row. Each centre is compared with its neighbour in the sorted list, not with the row's
    // first: for two controls 90 high, a drop of 29 stays in the row and a drop of 30 starts a new
    // one.
    std::vector<size_t> rowStarts{0};
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i - 1].centre().y - out[i].centre().y >= std::min(out[i - 1].rect.h, out[i].rect.h) / 3) rowStarts.push_back(i);
    rowStarts.push_back(out.size());
    for (size_t r = 0; r + 1 < rowStarts.size(); ++r)
        std::stable_sort(out.begin() + long(rowStarts[r]), out.begin() + long(rowStarts[r + 1]),
                         [](const Candidate& a, const Candidate& b) { return a.centre().x < b.centre().x; });
    return out;
}

// Gives -1 for a null control too, as no candidate holds one; moveFocus relies on this when
// nothing is focused.
long indexOf(const std::vector<Candidate>& list, const Selectable* s) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].control == s) return long(i);
    return -1;
}

// The nearest candidate whose centre lies within 60 degrees either side of `dir` from `from`,
// weighing sideways distance double.
const Candidate* nearestTowards(const std::vector<Candidate>& list, const Candidate& from, Vec2 dir) {
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : list) {
        if (c.control == from.control) continue;
        Vec2 d = c.centre() - from.centre();
        // As dir has length 1, this is the distance in its direction and side the distance across
        // it.
        float along = d.x * dir.x + d.y * dir.y;
        float side = std::abs(d.x * dir.y - d.y * dir.x);
        // 1.74 is about the tangent of 60 degrees. Among those that pass, a centre 100 ahead and
        // 20 aside scores 140 and beats one 90 ahead and 30 aside, which scores 150.
        if (along <= 0 || side > along * 1.74f) continue;
        float score = along + 2 * side;
        // A strict comparison, so on a tie the control earlier in reading order wins.
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    return best;
}

bool isConfirmKeyDown() {
    using input::Key;
    return input::keyDown(Key::Enter) || input::keyDown(Key::Space) || input::keyDown(Key::PadA);
}

class FocusSystem final : public System {
public:
    const char* name() const override { return "ui-focus"; }
    // After the pointer events (110), so a press of this frame has already hidden the focus.
    int order() const override { return 115; }
    void pollInput() override {
        // Cleared first, so that the flag speaks of this poll only. The moves come before the
        // confirm key, so Tab and Enter in the same frame press the newly focused control.
        g.tookKeyPress = false;
        if (input::pointerPressed()) clearFocus();
        using input::Key;
        if (input::keyDown(Key::Tab)) moveFocus(FocusMove::Next);
        // A gamepad's D-pad and stick come as the Pad keys (input/SdlInput.h).
        if (input::keyDown(Key::Left) || input::keyDown(Key::PadLeft)) moveFocus(FocusMove::Left);
        if (input::keyDown(Key::Right) || input::keyDown(Key::PadRight)) moveFocus(FocusMove::Right);
        if (input::keyDown(Key::Up) || input::keyDown(Key::PadUp)) moveFocus(FocusMove::Up);
        if (input::keyDown(Key::Down) || input::keyDown(Key::PadDown)) moveFocus(FocusMove::Down);
        if (isConfirmKeyDown() && focused()) g.tookKeyPress = pressFocused();
    }
    void shutdown() override { g = {}; }
};

FocusSystem& focusSystem() {
    static FocusSystem s;
    return s;
}

// A warm ring a little outside the control on a dark halo (so it reads on light and dark art),
// its width breathing once a second.
void drawRing(render::DrawList& out) {
    render::Rect r;
    if (!focusRect(r)) return;
    constexpr float kPad = 8.0f;
    // 6.2832 is about two pi, which makes one cycle a second; the inner line's width then swings
    // between 4.5 and 7.5.
    float pulse = float(std::sin(Time::unscaledTime() * 6.2832));
    render::RectItem ring;
    ring.space = render::Space::Screen;
    ring.rect = {r.x - kPad, r.y - kPad, r.w + 2 * kPad, r.h + 2 * kPad};
    ring.color = {0, 0, 0, 0};
    // Half the shorter side is the limit, or the corners of a small control would overlap.
    ring.cornerRadius = std::min(28.0f, std::min(ring.rect.w, ring.rect.h) / 2);
    // Above every overlay canvas (their layers start at kOverlayLayer).
    ring.layer = render::kOverlayLayer * 2;
    ring.borderWidth = 11.0f;
    ring.borderColor = {0.1f, 0.06f, 0.16f, 0.6f};
    out.add(ring);
    // Moved in by 2 on each side, which takes 4 off the width and height; the radius shrinks by
    // the same 2 to keep the corners concentric with the halo's.
    ring.rect = {ring.rect.x + 2, ring.rect.y + 2, ring.rect.w - 4, ring.rect.h - 4};
    ring.cornerRadius -= 2;
    ring.borderWidth = 6.0f + 1.5f * pulse;
    ring.borderColor = {1.0f, 0.9f, 0.35f, 1.0f};
    out.add(ring);
}

int g_ringSource = 0;

}  // namespace

// Returns null for a control out of reach but does not forget it, so the focus comes back once the
// control can be tapped again, unless it was moved or cleared meanwhile.
Selectable* focused() {
    Selectable* s = g.focus.get();
    if (!s) return nullptr;
    std::vector<Candidate> list = candidates();
    return indexOf(list, s) >= 0 ? s : nullptr;
}

void setFocus(Selectable* control) { g.focus = Ref<Selectable>(control); }
void clearFocus() { g.focus = {}; }

bool moveFocus(FocusMove move) {
    std::vector<Candidate> list = candidates();
    if (list.empty()) return false;
    long at = indexOf(list, g.focus.get());
    if (at < 0) {
        setFocus(list.front().control);
        return true;
    }
    long n = long(list.size());
    const Candidate* next = nullptr;
    switch (move) {
        case FocusMove::Next: next = &list[size_t((at + 1) % n)]; break;
        // Adding n keeps the index from going negative: from 0 in a list of 5, (0 + 5 - 1) % 5 is
        // 4.
        case FocusMove::Previous: next = &list[size_t((at + n - 1) % n)]; break;
        case FocusMove::Left: next = nearestTowards(list, list[size_t(at)], {-1, 0}); break;
        case FocusMove::Right: next = nearestTowards(list, list[size_t(at)], {1, 0}); break;
        // Screen y grows upwards, as in the row sort of candidates().
        case FocusMove::Up: next = nearestTowards(list, list[size_t(at)], {0, 1}); break;
        case FocusMove::Down: next = nearestTowards(list, list[size_t(at)], {0, -1}); break;
    }
    if (!next) return false;
    setFocus(next->control);
    return true;
}

bool pressFocused() {
    Selectable* s = focused();
    if (!s) return false;
    s->submit();
    return true;
}

bool focusRect(render::Rect& out) {
    Selectable* s = g.focus.get();
    if (!s) return false;
    for (const Candidate& c : candidates())
        if (c.control == s) {
            out = c.rect;
            return true;
        }
    return false;
}

bool focusTookKeyPress() { return g.tookKeyPress; }

void installFocus() {
    engine::addSystem(&focusSystem());
    // Zero means that no ring is registered, so installing twice does not add a second one;
    // uninstallFocus sets it back to let a later install add it again.
    if (!g_ringSource) g_ringSource = render::addDrawSource("ui-focus", 200, drawRing);
}

void uninstallFocus() {
    engine::removeSystem(&focusSystem());
    if (g_ringSource) render::removeDrawSource(g_ringSource);
    g_ringSource = 0;
    g = {};
}

}  // namespace sw::ui
