/*
 * Turns an image's settings into one sprite item in the draw list. draw() leaves early when
 * nothing would show, then fits the rectangle, places the item and adds the sliced or filled
 * details. nativeSize() gets the sprite's pixel size through a cache and serves aspect fitting,
 * layout and setNativeSize() alike.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/art/VectorArt.h"
#include "platform/ui/UiFrame.h"

namespace sw::ui {

void Image::fields(Fields<Image>& f) {
    graphicFields(f);
    f.add("sprite", &Image::sprite)
        .add("imageType", &Image::type)
        .add("fillMethod", &Image::fillMethod)
        .add("fillOrigin", &Image::fillOrigin)
        .add("fillAmount", &Image::fillAmount_)
        .add("fillClockwise", &Image::fillClockwise)
        .add("preserveAspect", &Image::preserveAspect)
        .add("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

namespace {
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Clamped on reading as well, since fields() binds fillAmount_ directly and an authored value does
// not pass through the setter.
float Image::fillAmount() const { return clamp01(fillAmount_); }
void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

Vec2 Image::nativeSize() const {
    const std::string& path = spriteOverride ? spriteOverride.path : sprite.path;
    if (path.empty()) return {};
    const SpriteData* d = shape_.get(path);
    return d ? Vec2{float(d->image.width), float(d->image.height)} : Vec2{};
}

void Image::setNativeSize() {
    RectTransform* r = rectOf(gameObject());
    Vec2 n = nativeSize();
    if (!r || n.x <= 0 || n.y <= 0) return;
    r->setAnchors(r->anchorMin(), r->anchorMin());
    r->setSizeDelta(n);
}

void Image::draw(const DrawContext& ctx, render::DrawList& out) const {
    Color c = drawColor(ctx.alpha);
    if (c.a <= 0) return;
    render::Rect r = drawRect(ctx);
    if (r.w <= 0 || r.h <= 0) return;
    if (type == ImageType::Filled && fillAmount() <= 0) return;
    // From here on the item is in the list, so an early exit has to drop it again, as the mask
    // branch does.
    render::SpriteItem& it = out.addSprite();
    it.sprite = spriteOverride ? spriteOverride.path : sprite.path;
    it.space = render::Space::Screen;
    if (preserveAspect && !it.sprite.empty()) {
        Vec2 n = nativeSize();
        if (n.x > 0 && n.y > 0) {
            // The smaller ratio fits both sides: a 200x100 sprite in a 100x100 rectangle gives
            // 0.5, so it draws at 100x50, moved up by 25 to the middle.
            float k = std::min(r.w / n.x, r.h / n.y);
            Vec2 s{n.x * k, n.y * k};
            r = {r.x + (r.w - s.x) / 2, r.y + (r.h - s.y) / 2, s.x, s.y};
        }
    }
    // The item's local origin is the rectangle's bottom-left corner.
    it.transform = ctx.toScreen * Affine{1, 0, 0, 1, r.x, r.y};
    it.size = {r.w, r.h};
    if (it.sprite.empty() && ctx.shape) {
        // A plain colour under a mask with a picture takes the picture's shape (a locked
        // knife's silhouette): the mask's sprite in this colour, within this rectangle.
        it.clip = ctx.clip;
        // Has to be worked out before the transform changes to the mask's below, as it marks this
        // image's own area on the screen.
        render::Rect own = screenBounds(it.transform, {0, 0, r.w, r.h});
        it.clip = it.clip ? intersectRects(*it.clip, own) : own;
        if (it.clip->w <= 0 || it.clip->h <= 0) {
            out.dropLast();
            return;
        }
        it.sprite = ctx.shape->sprite;
        it.transform = ctx.shape->toScreen * Affine{1, 0, 0, 1, ctx.shape->rect.x, ctx.shape->rect.y};
        it.size = {ctx.shape->rect.w, ctx.shape->rect.h};
    }
    it.pivot = {0, 0};
    it.color = c;
    it.layer = ctx.layer;
    it.order = ctx.order;
    // The mask branch has already set a narrower clip, which must stay.
    if (!it.clip) it.clip = ctx.clip;
    it.owner = gameObject() ? gameObject()->ref() : ObjRef();
    if (type == ImageType::Sliced) {
        it.sliced = true;
        // The inverse of pixels per unit, so 4 draws the borders at a quarter; zero or less falls
        // back to 1 and avoids the division.
        it.borderScale = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    } else if (type == ImageType::Filled) {
        static constexpr render::FillMethod kMethods[] = {render::FillMethod::Horizontal, render::FillMethod::Vertical,
                                                          render::FillMethod::Radial90, render::FillMethod::Radial180,
                                                          render::FillMethod::Radial360};
        // The enum's number is the index, so the table must keep the order of FillMethod in
        // Image.h; the clamp holds a stray number within the five entries.
        it.fill.method = kMethods[std::clamp(int(fillMethod), 0, 4)];
        it.fill.amount = fillAmount();
        it.fill.origin = fillOrigin;
        it.fill.clockwise = fillClockwise;
    }
}

}  // namespace sw::ui
