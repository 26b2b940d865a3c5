/*
 * Turns the component's fields into one sprite item of a frame's list, and answers layout
 * questions (size, pivot, world corners) from the same data. Size and pivot come from the art's
 * cached shape, except that a size set on the component wins over the art's own. submit then
 * combines the object's world matrix with its placement, which supplies the space, clip and
 * sorting offsets.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/art/VectorArt.h"
#include "platform/scene/SceneObject.h"

namespace sw {

void SpriteRenderer::fields(Fields<SpriteRenderer>& f) {
    f.add("sprite", &SpriteRenderer::sprite)
        .add("color", &SpriteRenderer::color)
        .add("flipX", &SpriteRenderer::flipX)
        .add("flipY", &SpriteRenderer::flipY)
        .add("sortingOrder", &SpriteRenderer::sortingOrder)
        .add("sortingLayer", &SpriteRenderer::sortingLayer)
        .add("size", &SpriteRenderer::size);
}

namespace {

Vec2 naturalSize(const SpriteData* s) {
    if (!s || s->image.empty()) return {0, 0};
    // An image 200 x 100 at 100 pixels per unit is 2 x 1 world units.
    return {float(s->image.width) / s->pixelsPerUnit, float(s->image.height) / s->pixelsPerUnit};
}

// Art pivots count from the top left, y down; drawing pivots from the bottom left, y up.
Vec2 pivotOf(const SpriteData* s) { return s ? Vec2{s->pivotX, 1.0f - s->pivotY} : Vec2{0.5f, 0.5f}; }

}  // namespace

const SpriteData* SpriteRenderer::shape() const { return sprite ? shape_.get(sprite.path) : nullptr; }

Vec2 SpriteRenderer::drawSize() const {
    // Both sides must be positive to count: (3, 0) takes the art's own size.
    if (size.x > 0 && size.y > 0) return size;
    return naturalSize(shape());
}

Vec2 SpriteRenderer::pivot() const { return pivotOf(shape()); }

void SpriteRenderer::worldCorners(Vec2 out[4]) const {
    Vec2 sz = drawSize(), pv = pivot();
    Affine m = gameObject() ? gameObject()->worldMatrix() : Affine{};
    // The pivot lands on the object's origin: size (2, 1) with pivot (0.5, 0) spans x -1 to 1 and
    // y 0 to 1.
    float x0 = -pv.x * sz.x, y0 = -pv.y * sz.y, x1 = x0 + sz.x, y1 = y0 + sz.y;
    out[0] = m.apply({x0, y0});
    out[1] = m.apply({x1, y0});
    out[2] = m.apply({x1, y1});
    out[3] = m.apply({x0, y1});
}

void SpriteRenderer::submit(render::DrawList& list) const {
    if (!isLive() || !sprite || color.a <= 0) return;
    const SpriteData* s = shape();
    const Vec2 sz = size.x > 0 && size.y > 0 ? size : naturalSize(s);
    // Missing art stops here only when no size is set; with one, the item is still added, with a
    // centred pivot.
    if (sz.x <= 0 || sz.y <= 0) return;
    const SceneObject& obj = *gameObject();
    render::Placement place = render::placementOf(obj);
    render::SpriteItem& it = list.addSprite();
    it.sprite = sprite.path;
    it.space = place.space;
    it.transform = place.toSpace * obj.worldMatrix();
    it.size = sz;
    it.pivot = pivotOf(s);
    it.color = color;
    it.flipX = flipX;
    it.flipY = flipY;
    it.layer = layer_.index(sortingLayer) + place.layer;
    it.order = sortingOrder + place.order;
    it.clip = place.clip;
    it.owner = obj.ref();
}

}  // namespace sw
