// Draws a vector-art sprite at its object's place in the world, tinted and sorted.
#pragma once
#include <string>

#include "platform/art/SpriteShapeCache.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Tween.h"

namespace sw {

class SpriteRenderer : public Component, public IAlpha {
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    // A name of assets/Settings/Display.json "sortingLayers".
    std::string sortingLayer = "Default";
    // World size; (0, 0) takes the sprite's own (image pixels / pixels per unit).
    Vec2 size{0, 0};

    static void fields(Fields<SpriteRenderer>& f);
    uint32_t roles() const override { return role::kSpriteRenderer; }

    // The size drawn, world units (0, 0 when the sprite is missing).
    Vec2 drawSize() const;
    // The sprite's pivot, 0..1 of its size with (0, 0) at the bottom left.
    Vec2 pivot() const;
    // The four corners of the drawn sprite in world space, counter-clockwise from bottom left.
    void worldCorners(Vec2 out[4]) const;

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    // Adds this sprite to a frame's list (when it is live and has a sprite).
    void submit(render::DrawList& list) const;

private:
    const SpriteData* shape() const;

    render::SortingLayerCache layer_;
    SpriteShapeCache shape_;
};

}  // namespace sw
