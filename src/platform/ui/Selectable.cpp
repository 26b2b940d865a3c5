/*
 * Turns pointer events and the interactable state into a tint, a sprite override and a drawing
 * scale. The handlers only record down_ and inside_; applyLook reads them through isPressed on
 * each update and writes the look to the graphic. Enabling and disabling snap the colour instead
 * of fading it.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace sw::ui {

bool Selectable::isInteractable() const {
    return interactable && isLive() && gameObject() && groupStateOf(*gameObject()).interactable;
}

// Sliding off shows the control released, and sliding back presses it again, since down_ lasts
// until the pointer goes up.
bool Selectable::isPressed() const { return down_ && inside_ && isInteractable(); }

Graphic* Selectable::lookGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject() ? gameObject()->withRole<Graphic>(role::kGraphic) : nullptr;
}

void Selectable::onPointerDown(const PointerEventData&) {
    down_ = true;
    inside_ = true;
}

void Selectable::onPointerUp(const PointerEventData&) { down_ = false; }
void Selectable::onPointerEnter(const PointerEventData&) { inside_ = true; }
void Selectable::onPointerExit(const PointerEventData&) { inside_ = false; }

void Selectable::onEnable() { snapLook(); }

void Selectable::onDisable() {
    // Cleared so that a control disabled in mid-press does not come back pressed.
    down_ = inside_ = false;
    scale_ = 1.0f;
    scaleSpeed_ = 0.0f;
    snapLook();
}

// The cap keeps the spring stable after a slow frame; at a step of 0.1 s its swings would grow
// instead of dying out.
void Selectable::onUpdate() { applyLook(std::min(Time::unscaledDeltaTime(), 1.0f / 30.0f)); }

void Selectable::punch() {
    // A kick outwards from wherever the press left the scale; the spring settles it at 1.
    if (pressedScale != 1.0f) scaleSpeed_ += 1.2f;
}

void Selectable::snapLook() {
    tint_ = Color::white();
    // A negative step means the whole colour change at once and no spring movement.
    applyLook(-1);
}

void Selectable::applyLook(float dt) {
    bool usable = isInteractable();
    bool pressed = isPressed();
    Color target = !usable ? disabledColor : pressed ? pressedColor : normalColor;
    // A sprite swap without a disabled sprite still greys a disabled control out.
    bool tints = transition == Transition::ColorTint || (transition == Transition::SpriteSwap && !usable && !disabledSprite);
    if (!tints) target = Color::white();
    // Straight to the target colour within fadeDuration seconds.
    float step = dt < 0 || fadeDuration <= 0 ? 1.0f : dt / fadeDuration;
    // Each channel moves by at most step and stops at the target: with a fade of 0.08 s, a 60th of
    // a second moves it by about 0.21.
    auto towards = [step](float from, float to) { return to > from ? std::min(to, from + step) : std::max(to, from - step); };
    tint_ = {towards(tint_.r, target.r), towards(tint_.g, target.g), towards(tint_.b, target.b), towards(tint_.a, target.a)};
    if (Graphic* g = lookGraphic()) {
        g->tint = tint_;
        // Cleared first, so a sprite from an earlier state or transition does not stick.
        g->spriteOverride = {};
        if (transition == Transition::SpriteSwap) g->spriteOverride = !usable ? disabledSprite : pressed ? pressedSprite : SpriteRef{};
    }
    if (dt <= 0) return;
    // Under-damped spring towards the pressed or resting scale: a short overshoot on release.
    float goal = pressed ? pressedScale : 1.0f;
    constexpr float kStiffness = 900.0f, kDamping = 22.0f;
    // The speed is updated before the scale that uses it, which keeps the spring steadier at these
    // step sizes.
    scaleSpeed_ += (kStiffness * (goal - scale_) - kDamping * scaleSpeed_) * dt;
    scale_ += scaleSpeed_ * dt;
    // Ends the tail of the spring, so a resting control has a scale of exactly its goal.
    if (std::abs(goal - scale_) < 1e-4f && std::abs(scaleSpeed_) < 1e-3f) {
        scale_ = goal;
        scaleSpeed_ = 0;
    }
}

}  // namespace sw::ui
