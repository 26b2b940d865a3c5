// What animations need of a component that draws a sprite (SpriteRenderer, UI Image): set the
// picture, and for skeletal parts their size and drawing order. Header only: implementers include it.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/AssetRef.h"

namespace sw {

class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual SpriteRef sprite() const = 0;
    virtual void setSprite(const SpriteRef& sprite) = 0;
    // Drawn size in the object's local units (world units, or design pixels under a canvas).
    // Skeletal parts give theirs; a component that sizes itself from its sprite may ignore it.
    virtual void setSpriteSize(Vec2 size) { (void)size; }
    // Order among the parts of one skeleton: higher draws later (on top).
    virtual void setSpriteOrder(int order) { (void)order; }
};

}  // namespace sw
