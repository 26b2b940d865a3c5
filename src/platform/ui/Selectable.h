// Base of the pressable controls (buttons, toggles): interactable state and the pressed look.
//
// The look is put on the target graphic (the Graphic on the same object unless authored): a colour
// tint, or a sprite swap, for normal, pressed and disabled (a swap without a disabled sprite tints
// with the disabled colour); and a scale punch of the object's
// drawing (down while pressed, a springy overshoot on release) that leaves its transform alone.
// The look moves on real (unscaled) time, so paused games still answer taps.
#pragma once
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace sw::ui {

enum class Transition { None, ColorTint, SpriteSwap };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    // Seconds the tint takes to change.
    float fadeDuration = 0.08f;
    SpriteRef pressedSprite;
    SpriteRef disabledSprite;
    // Drawing scale while pressed; 1 turns the punch off.
    float pressedScale = 0.92f;

    uint32_t roles() const override { return role::kSelectable; }

    template <class T>
    static void selectableFields(Fields<T>& f) {
        f.add("interactable", &Selectable::interactable)
            .add("transition", &Selectable::transition)
            .add("targetGraphic", &Selectable::targetGraphic)
            .add("normalColor", &Selectable::normalColor)
            .add("pressedColor", &Selectable::pressedColor)
            .add("disabledColor", &Selectable::disabledColor)
            .add("fadeDuration", &Selectable::fadeDuration)
            .add("pressedSprite", &Selectable::pressedSprite)
            .add("disabledSprite", &Selectable::disabledSprite)
            .add("pressedScale", &Selectable::pressedScale);
    }

    void setInteractable(bool on) { interactable = on; }
    // Interactable itself, live, and no fade group above switches it off.
    bool isInteractable() const;
    // Held down with the pointer over it.
    bool isPressed() const;
    // The extra drawing scale of the punch (1 at rest).
    float visualScale() const { return scale_; }
    // The graphic that shows the look: targetGraphic, or the Graphic on this object.
    Graphic* lookGraphic() const;
    // What a tap does (a button clicks, a toggle flips); the keyboard focus presses through it.
    virtual void submit() {}

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerEnter(const PointerEventData& e) override;
    void onPointerExit(const PointerEventData& e) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    // A springy kick of the drawing scale (a click).
    void punch();
    // Brings the look to the current state at once (no fade).
    void snapLook();

private:
    void applyLook(float dt);

    bool down_ = false, inside_ = false;
    Color tint_ = Color::white();
    float scale_ = 1.0f, scaleSpeed_ = 0.0f;
};

}  // namespace sw::ui

namespace sw {
template <>
struct EnumNames<ui::Transition> {
    static constexpr std::pair<const char*, ui::Transition> values[] = {
        {"None", ui::Transition::None}, {"ColorTint", ui::Transition::ColorTint}, {"SpriteSwap", ui::Transition::SpriteSwap}};
};
}  // namespace sw
