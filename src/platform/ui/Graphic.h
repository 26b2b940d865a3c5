// Base of the drawn controls (images, labels): colour, whether taps hit it, and how it draws.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Tween.h"

namespace sw::ui {

// The picture of the nearest mask above a graphic, when that mask shows a sprite.
struct MaskShape {
    std::string sprite;
    Affine toScreen;     // the mask's local space -> screen space
    render::Rect rect;   // where the mask's sprite lies, mask-local units
};

// Where a graphic draws this frame (built by the canvas walk).
struct DrawContext {
    Affine toScreen;                    // the graphic's local space -> screen space
    int layer = 0, order = 0;
    std::optional<render::Rect> clip;   // screen space
    float alpha = 1.0f;                 // of the fade groups above
    const MaskShape* shape = nullptr;   // the mask's picture, or none
    // The object's RectTransform rectangle as the walk worked it out from the top down; none
    // when it has no RectTransform.
    const render::Rect* rect = nullptr;
};

class Graphic : public Component, public IAlpha {
public:
    uint32_t roles() const override { return role::kGraphic; }

    Color color = Color::white();
    // Taps stop here (and go to the controls on this object and above it).
    bool raycastTarget = true;

    // The look a control puts on its graphic (a button's pressed tint and sprite, a toggle's
    // fade). Run-time state, never authored.
    Color tint = Color::white();
    float fade = 1.0f;
    SpriteRef spriteOverride;

    template <class T>
    static void graphicFields(Fields<T>& f) {
        f.add("color", &Graphic::color).add("raycastTarget", &Graphic::raycastTarget);
    }

    float alpha() const override { return color.a; }
    void setAlpha(float a) override;

    // The rectangle it fills in local units: its RectTransform's, or its natural size around
    // the object's origin.
    render::Rect drawRect() const;
    // The same, taking the walk's rectangle when it has one.
    render::Rect drawRect(const DrawContext& ctx) const { return ctx.rect ? *ctx.rect : drawRect(); }
    // The colour it draws with: colour x tint, alpha x fade x the groups' alpha.
    Color drawColor(float groupAlpha) const;
    // Whether a point in local units hits it.
    virtual bool hits(Vec2 local) const { return drawRect().contains(local); }
    virtual void draw(const DrawContext& ctx, render::DrawList& out) const = 0;

protected:
    // Size used when the object has no RectTransform.
    virtual Vec2 naturalSize() const { return {}; }
};

}  // namespace sw::ui
