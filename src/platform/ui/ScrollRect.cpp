/*
 * Moves a content rectangle with a drag, and glides it or springs it back in the late update. The
 * drag handlers place the content from the press point; meanwhile onLateUpdate measures its
 * velocity, which drives the glide after the release. Both use calculateOffset to find how far the
 * content falls short of a view edge, and both move it through setContentPosition, which holds
 * locked axes and raises onValueChanged. Bounds are measured in the view's local space and their
 * differences are added to anchored positions, so the content's parent has to share the view's
 * scale and orientation.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace sw::ui {
namespace {

// Returns a reference, so the per-axis loops can write through it as well as read.
float& axis(Vec2& v, int i) { return i == 0 ? v.x : v.y; }

// Critically damped approach to a target (as a spring with the given time to settle).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
    // make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // The two tests agree when the step has passed the target from either side, or when it started
    // there; it then rests on the target instead of swinging back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Past an edge the content follows the finger less and less.
float rubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return overStretch;
    // The result nears viewSize but does not reach it: 100 past the edge of a view 400 long gives
    // about 48.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::fields(Fields<ScrollRect>& f) {
    f.add("content", &ScrollRect::content)
        .add("horizontal", &ScrollRect::horizontal)
        .add("vertical", &ScrollRect::vertical)
        .add("movementType", &ScrollRect::movementType)
        .add("elasticity", &ScrollRect::elasticity)
        .add("inertia", &ScrollRect::inertia)
        .add("decelerationRate", &ScrollRect::decelerationRate)
        .add("viewport", &ScrollRect::viewport);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return rectOf(gameObject());
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    render::Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    // The content's corners in the viewport's space.
    Affine m = v->localToCanvas().inverse() * c->localToCanvas();
    render::Rect r = c->rect();
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first corner sets all four limits. Taking every corner keeps the
    // box right for turned content.
    Bounds b{{inf, inf}, {-inf, -inf}};
    for (Vec2 p : corners) {
        p = m.apply(p);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view sits in it by its pivot.
    Bounds view = viewBounds();
    Vec2 pv = c->pivot();
    for (int i = 0; i < 2; ++i) {
        float diff = (axis(view.max, i) - axis(view.min, i)) - (axis(b.max, i) - axis(b.min, i));
        if (diff > 0) {
            // Widens the bounds to the view's size: content 200 long in a view of 300 gains 100,
            // all of it at the max end for pivot 0, or 50 at each end for pivot 0.5.
            axis(b.min, i) -= diff * axis(pv, i);
            axis(b.max, i) += diff * (1 - axis(pv, i));
        }
    }
    return b;
}

Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds c = contentBounds(), v = viewBounds();
    bool moves[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!moves[i]) continue;
        float lo = axis(c.min, i) + axis(delta, i), hi = axis(c.max, i) + axis(delta, i);
        // The bounds are at least as long as the view, so only one end can fall short. With a view
        // of 0 to 300 and content ending at 250, the offset is 50.
        if (lo > axis(v.min, i)) axis(offset, i) = axis(v.min, i) - lo;
        else if (hi < axis(v.max, i)) axis(offset, i) = axis(v.max, i) - hi;
    }
    return offset;
}

void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // An unchanged position raises no event, so content at rest does not call listeners each
    // frame.
    if (p == cur) return;
    c->setAnchoredPosition(p);
    onValueChanged.invoke(normalizedPosition());
}

bool ScrollRect::pointerToView(Vec2 screen, Vec2& local) const {
    RectTransform* v = viewRect();
    Affine m;
    if (!v || !screenMatrixOf(*v->gameObject(), m)) return false;
    local = m.inverse().apply(screen);
    return true;
}

void ScrollRect::onInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::onBeginDrag(const PointerEventData& e) {
    // From the press, not from where the threshold was crossed: the content stays under the finger.
    if (!isLive() || !content.get() || !pointerToView(e.pressPosition, pointerStartLocal_)) return;
    // The check above has already stored the press point in pointerStartLocal_, the other half of
    // the drag's origin.
    contentStartPosition_ = content->anchoredPosition();
    // Makes the first velocity sample count only movement since the drag began.
    prevPosition_ = contentStartPosition_;
    dragging_ = true;
}

void ScrollRect::onDrag(const PointerEventData& e) {
    Vec2 local;
    if (!dragging_ || !isLive() || !content.get() || !pointerToView(e.position, local)) return;
    // Measured from the start of the drag rather than summed from deltas, so rounding and edge
    // corrections do not pile up.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vec2 offset = calculateOffset(position - content->anchoredPosition());
    // This puts the content exactly at the edge; Elastic then gives back a damped part of the
    // overshoot. Pulled 100 past the edge of a view 400 long, it ends about 48 past it.
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Bounds v = viewBounds();
        Vec2 viewSize = v.max - v.min;
        for (int i = 0; i < 2; ++i)
            if (axis(offset, i) != 0) axis(position, i) -= rubberDelta(axis(offset, i), axis(viewSize, i));
    }
    setContentPosition(position);
}

// The velocity is kept, for the late update to glide on with.
void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::onLateUpdate() {
    RectTransform* c = content.get();
    float dt = Time::unscaledDeltaTime();
    // A zero time step would divide by zero in the velocity sample below.
    if (!c || dt <= 0) return;
    Vec2 offset = calculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            float& v = axis(velocity_, i);
            // Past an edge the spring takes over from the glide on that axis and starts with the
            // glide's velocity, so the motion has no jolt.
            if (movementType == MovementType::Elastic && axis(offset, i) != 0) {
                axis(position, i) = smoothDamp(axis(position, i), axis(position, i) + axis(offset, i), v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed
                // of 1000 falls to about 367 after half a second and 135 after a whole one.
                v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(v) < 1) v = 0;
                axis(position, i) += v * dt;
            } else {
                v = 0;
            }
        }
        // Checks the proposed position, not the current one, so a fast glide stops at the edge
        // within the same frame.
        if (movementType == MovementType::Clamped) position = position + calculateOffset(position - c->anchoredPosition());
        setContentPosition(position);
    }
    if (dragging_ && inertia) {
        Vec2 now = (c->anchoredPosition() - prevPosition_) * (1.0f / dt);
        // Blends about a sixth of the new sample in per frame at 60 frames a second, which evens
        // out jitter; holding the finger still drains the speed before release.
        float t = std::min(1.0f, dt * 10);
        velocity_ = {lerp(velocity_.x, now.x, t), lerp(velocity_.y, now.y, t)};
    }
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    // Stored last, so the next sample spans exactly one update.
    prevPosition_ = c->anchoredPosition();
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds c = contentBounds(), v = viewBounds();
    Vec2 out;
    for (int i = 0; i < 2; ++i) {
        float room = (axis(c.max, i) - axis(c.min, i)) - (axis(v.max, i) - axis(v.min, i));
        // Content 1000 long in a view of 300 has 700 of room; with its min end 350 before the
        // view's, the result is 0.5. Without room the answer is just 0 or 1.
        axis(out, i) = room > 0 ? (axis(v.min, i) - axis(c.min, i)) / room : (axis(v.min, i) > axis(c.min, i) ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds cb = contentBounds(), v = viewBounds();
    Vec2 position = c->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        float room = (axis(cb.max, i) - axis(cb.min, i)) - (axis(v.max, i) - axis(v.min, i));
        // The inverse of normalizedPosition: 0 lines up the min ends, and 1 puts the content's min
        // end a full room before the view's, so the max ends meet.
        float wantMin = axis(v.min, i) - std::clamp(axis(p, i), 0.0f, 1.0f) * room;
        axis(position, i) += wantMin - axis(cb.min, i);
    }
    setContentPosition(position);
    // A leftover glide would carry the content away from the position just set.
    velocity_ = {};
}

}  // namespace sw::ui
