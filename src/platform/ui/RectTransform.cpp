/*
 * Works out rectangles from anchors, pivot and size delta, and places objects by writing their
 * local position. Sizes are not cached: size() climbs the parents on each call until a root canvas
 * or a parent without a RectTransform ends the climb. The setters of anchors, pivot and size share
 * changeKeepingChildren, which reads the anchored positions before the change and writes them back
 * after it. Code that reads the local position calls ensurePlaced first, or it would miss the
 * authored offset.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace sw::ui {

void RectTransform::fields(Fields<RectTransform>& f) {
    f.add("anchorMin", &RectTransform::anchorMin_)
        .add("anchorMax", &RectTransform::anchorMax_)
        .add("pivot", &RectTransform::pivot_)
        .add("anchoredPosition", &RectTransform::anchoredPosition_)
        .add("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform* rectOf(const SceneObject* obj) { return obj ? obj->withRole<RectTransform>(role::kRectTransform) : nullptr; }

Vec2 rectSizeOf(const SceneObject* obj) {
    const RectTransform* r = rectOf(obj);
    return r ? r->size() : Vec2{};
}

render::Rect localRectOf(const SceneObject* obj) {
    const RectTransform* r = rectOf(obj);
    return r ? r->rect() : render::Rect{};
}

void RectTransform::ensurePlaced() const {
    // Without a scene object placed_ stays false, so a later call can still apply the authored
    // position.
    if (placed_ || !gameObject()) return;
    placed_ = true;
    Vec2 p = anchorReference() + anchoredPosition_;
    Vec3 lp = gameObject()->localPosition();
    gameObject()->setLocalPosition({p.x, p.y, lp.z});
}

Vec2 RectTransform::anchorReference() const {
    const SceneObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    render::Rect pr = localRectOf(parent);
    // With a parent 200 wide and pivot 0.5, x runs from -100 to 100; anchors 0 and 1 give lo =
    // -100 and hi = 100, and a pivot of 0.25 picks -50.
    Vec2 lo{pr.x + pr.w * anchorMin_.x, pr.y + pr.h * anchorMin_.y};
    Vec2 hi{pr.x + pr.w * anchorMax_.x, pr.y + pr.h * anchorMax_.y};
    return {lerp(lo.x, hi.x, pivot_.x), lerp(lo.y, hi.y, pivot_.y)};
}

Vec2 RectTransform::anchoredPosition() const {
    ensurePlaced();
    if (!gameObject()) return anchoredPosition_;
    Vec3 lp = gameObject()->localPosition();
    return Vec2{lp.x, lp.y} - anchorReference();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    placed_ = true;
    anchoredPosition_ = v;
    if (!gameObject()) return;
    Vec2 p = anchorReference() + v;
    Vec3 lp = gameObject()->localPosition();
    gameObject()->setLocalPosition({p.x, p.y, lp.z});
}

Vec2 RectTransform::size() const {
    // A root canvas takes its size from the canvas itself, whatever its anchors say.
    if (const Canvas* c = gameObject() ? gameObject()->withRole<Canvas>(role::kCanvas) : nullptr; c && c->isRootCanvas())
        return c->canvasSize();
    return sizeIn(rectSizeOf(gameObject() ? gameObject()->parent() : nullptr));
}

render::Rect RectTransform::rect() const { return rectOfSize(size()); }

template <class F>
void RectTransform::changeKeepingChildren(F&& change) {
    // Depth first, parents before children: the rectangles whose anchor reference may move are
    // this one, its direct children, and below a child only while sizes follow the parent.
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    auto stretches = [](const RectTransform* r) { return r->anchorMin_.x != r->anchorMax_.x || r->anchorMin_.y != r->anchorMax_.y; };
    auto visit = [&](auto&& self, SceneObject* o, bool descend) -> void {
        for (SceneObject* ch : o->children()) {
            RectTransform* r = rectOf(ch);
            if (!r) continue;
            // Reading the anchored position also places a child that was not placed yet, while the
            // old rectangle still holds.
            kept.emplace_back(r, r->anchoredPosition());
            // A child whose anchors meet keeps its size when the parent's changes, so the
            // references below it stay put and the walk stops there.
            if (descend && stretches(r)) self(self, ch, true);
        }
    };
    ensurePlaced();
    kept.emplace_back(this, anchoredPosition());
    if (gameObject()) visit(visit, gameObject(), true);
    change();
    // The same offsets are applied to the new references, so the local positions move wherever a
    // reference did.
    for (auto& [r, ap] : kept) r->setAnchoredPosition(ap);
}

void RectTransform::setAnchorMin(Vec2 v) { changeKeepingChildren([&] { anchorMin_ = v; }); }
void RectTransform::setAnchorMax(Vec2 v) { changeKeepingChildren([&] { anchorMax_ = v; }); }
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    changeKeepingChildren([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::setPivot(Vec2 v) { changeKeepingChildren([&] { pivot_ = v; }); }
void RectTransform::setSizeDelta(Vec2 v) { changeKeepingChildren([&] { sizeDelta_ = v; }); }

// Solves sizeIn for the size delta: in a parent 400 wide with anchors 0 and 1, a width of 300
// needs a delta of -100. An axis other than 0 means height.
void RectTransform::setSizeWithCurrentAnchors(int axis, float value) {
    Vec2 ps = rectSizeOf(gameObject() ? gameObject()->parent() : nullptr);
    Vec2 d = sizeDelta_;
    if (axis == 0) d.x = value - ps.x * (anchorMax_.x - anchorMin_.x);
    else d.y = value - ps.y * (anchorMax_.y - anchorMin_.y);
    setSizeDelta(d);
}

void RectTransform::setSize(Vec2 s) {
    Vec2 ps = rectSizeOf(gameObject() ? gameObject()->parent() : nullptr);
    setSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

Vec2 RectTransform::preferredSize() const {
    // -1 marks an axis no component has answered for; such an axis falls back to the current size,
    // while a real answer of 0 is kept.
    Vec2 best{-1, -1};
    if (gameObject())
        for (auto& c : gameObject()->components())
            if (auto* le = dynamic_cast<const ILayoutElement*>(c.get())) {
                Vec2 p = le->preferredSize();
                best = {std::max(best.x, p.x), std::max(best.y, p.y)};
            }
    Vec2 s = size();
    return {best.x < 0 ? s.x : best.x, best.y < 0 ? s.y : best.y};
}

Affine RectTransform::localToCanvas() const {
    ensurePlaced();
    return gameObject() ? canvasMatrixOf(*gameObject()) : Affine{};
}

Vec2 RectTransform::canvasToLocal(Vec2 canvasPoint) const { return localToCanvas().inverse().apply(canvasPoint); }

}  // namespace sw::ui
