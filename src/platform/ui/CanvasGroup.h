// A fade group: its opacity multiplies everything below it; it can also switch off taps below it.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Tween.h"

namespace sw::ui {

class CanvasGroup : public Component, public IAlpha {
public:
    // false: the buttons and toggles below do not react.
    bool interactable = true;
    // false: the controls below are not hit by taps (taps go through to what lies beneath).
    bool blocksRaycasts = true;
    // true: the groups above do not apply below this one.
    bool ignoreParentGroups = false;

    static void fields(Fields<CanvasGroup>& f);
    uint32_t roles() const override { return role::kCanvasGroup; }

    // Opacity 0..1 applied to every control below (and on) its object; tween::alpha fades it.
    float alpha() const override { return alpha_; }
    void setAlpha(float a) override;

private:
    float alpha_ = 1.0f;  // authored as "alpha"
};

// What the fade groups above (and on) an object say about it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const SceneObject& obj);

}  // namespace sw::ui
