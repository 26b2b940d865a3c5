// An on/off switch: a tap flips it and its change listeners hear the new state.
#pragma once
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sw::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Shown while on (a check mark, a lit knob); fades in and out.
    Ref<Graphic> graphic;
    // Shown while off; optional.
    Ref<Graphic> offGraphic;
    // A switch's knob: slides to +knobTravel / 2 (canvas units, along x) when on and to
    // -knobTravel / 2 when off. Optional.
    Ref<RectTransform> knob;
    float knobTravel = 0.0f;

    // Listeners of changes; add returns an id for remove, removeAll clears them.
    Event<bool> onValueChanged;

    static void fields(Fields<Toggle>& f);

    bool isOn() const { return isOn_; }
    // Changing the state tells the listeners; setting the same state tells nobody.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    // A tap: flips it and tells the listeners; nothing when not interactable.
    void submit() override;

    void onPointerClick(const PointerEventData& e) override;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void showState(float dt);

    bool isOn_ = true;  // authored as "isOn"
};

}  // namespace sw::ui
