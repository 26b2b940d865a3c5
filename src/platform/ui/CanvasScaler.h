// Scales a root canvas to the screen: a constant factor, or fitted to a reference resolution.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Roles.h"

namespace sw::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: design pixels per canvas unit.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the layout was made for, canvas units.
    Vec2 referenceResolution{720, 1280};
    // 0 fits the width, 1 the height, between them a blend (in log space).
    float matchWidthOrHeight = 0.5f;

    static void fields(Fields<CanvasScaler>& f);

    // Design pixels per canvas unit on a screen of `screen` design pixels; 1 for bad settings.
    float scaleFactorFor(Vec2 screen) const;
    uint32_t roles() const override { return role::kCanvasScaler; }

private:
    // The last answer and what it was worked out from: every control's size asks for it, while
    // the settings and the screen hardly ever change.
    struct Answer {
        ScaleMode mode;
        float factor, match;
        Vec2 reference, screen;
        float result;
        bool operator==(const Answer&) const = default;
    };
    mutable Answer last_{ScaleMode::ConstantPixelSize, 0, 0, {}, {}, 0};
    mutable bool known_ = false;
    float workOut(Vec2 screen) const;
};

}  // namespace sw::ui

namespace sw {
template <>
struct EnumNames<ui::ScaleMode> {
    static constexpr std::pair<const char*, ui::ScaleMode> values[] = {
        {"ConstantPixelSize", ui::ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ui::ScaleMode::ScaleWithScreenSize}};
};
}  // namespace sw
