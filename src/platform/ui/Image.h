// A picture control: a sprite (or a plain colour) stretched, nine-sliced or partly filled.
#pragma once
#include "platform/art/SpriteShapeCache.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sw::ui {

enum class ImageType { Simple, Sliced, Filled };
// How a Filled image is cut; origins as render::FillMethod.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic, public ILayoutElement {
public:
    uint32_t roles() const override { return Graphic::roles() | role::kImage; }
    // Art path ("Sprites/UI/Buttons/button_green"); none draws a plain rectangle of the colour.
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left (render::FillMethod lists the others).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    // Sliced: sprite pixels per canvas unit at the corners (2 draws the corners at half size).
    float pixelsPerUnitMultiplier = 1.0f;

    static void fields(Fields<Image>& f);

    // 0..1 of a Filled image shown; values outside are clamped (NaN reads as 0).
    float fillAmount() const;
    void setFillAmount(float amount);

    void setSprite(const std::string& path) { sprite.path = path; }
    // The sprite's size in pixels (one canvas unit per pixel); zero without a (loadable) sprite.
    Vec2 nativeSize() const;
    // Resizes the rectangle to the sprite's native size.
    void setNativeSize();

    Vec2 preferredSize() const override { return nativeSize(); }
    void draw(const DrawContext& ctx, render::DrawList& out) const override;

protected:
    Vec2 naturalSize() const override { return nativeSize(); }

private:
    float fillAmount_ = 1.0f;  // authored as "fillAmount"
    // Layout and aspect ask for the native size every frame.
    SpriteShapeCache shape_;
};

}  // namespace sw::ui

namespace sw {
template <>
struct EnumNames<ui::ImageType> {
    static constexpr std::pair<const char*, ui::ImageType> values[] = {
        {"Simple", ui::ImageType::Simple}, {"Sliced", ui::ImageType::Sliced}, {"Filled", ui::ImageType::Filled}};
};
template <>
struct EnumNames<ui::FillMethod> {
    static constexpr std::pair<const char*, ui::FillMethod> values[] = {
        {"Horizontal", ui::FillMethod::Horizontal}, {"Vertical", ui::FillMethod::Vertical},
        {"Radial90", ui::FillMethod::Radial90},     {"Radial180", ui::FillMethod::Radial180},
        {"Radial360", ui::FillMethod::Radial360}};
};
}  // namespace sw
