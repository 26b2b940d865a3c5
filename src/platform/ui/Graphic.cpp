/*
 * Works out the colour and the local rectangle shared by the drawn controls.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace sw::ui {

// NaN is caught first, as clamping cannot bring it into range.
void Graphic::setAlpha(float a) { color.a = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

render::Rect Graphic::drawRect() const {
    if (const RectTransform* r = rectOf(gameObject())) return r->rect();
    // Centred on the origin: 100 by 40 gives {-50, -20, 100, 40}.
    Vec2 s = naturalSize();
    return {-s.x / 2, -s.y / 2, s.x, s.y};
}

Color Graphic::drawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * fade * groupAlpha};
}

}  // namespace sw::ui
