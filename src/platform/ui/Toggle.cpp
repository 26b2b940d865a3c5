/*
 * Taps and submits flip a stored state through setIsOn, which tells listeners at once, while the
 * visuals follow separately: each update moves the fades and the knob towards whatever isOn_
 * holds.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace sw::ui {

void Toggle::fields(Fields<Toggle>& f) {
    selectableFields(f);
    f.add("isOn", &Toggle::isOn_)
        .add("graphic", &Toggle::graphic)
        .add("offGraphic", &Toggle::offGraphic)
        .add("knob", &Toggle::knob)
        .add("knobTravel", &Toggle::knobTravel);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the listeners run, so one that reads isOn() sees the new state.
    isOn_ = on;
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::onPointerClick(const PointerEventData&) { submit(); }

void Toggle::submit() {
    if (!isInteractable()) return;
    punch();
    setIsOn(!isOn_);
}

void Toggle::onCreate() { showState(-1); }

void Toggle::onUpdate() {
    Selectable::onUpdate();
    // Capped so that a long frame can't skip the transition: a fade moves by at most a third per
    // update.
    showState(std::min(Time::unscaledDeltaTime(), 1.0f / 30.0f));
}

void Toggle::showState(float dt) {
    // A tenth of a second from one state to the other.
    float step = dt < 0 ? 1.0f : dt / 0.1f;
    auto towards = [step](Graphic* g, float goal) {
        if (!g) return;
        g->fade = goal > g->fade ? std::min(goal, g->fade + step) : std::max(goal, g->fade - step);
    };
    towards(graphic.get(), isOn_ ? 1.0f : 0.0f);
    towards(offGraphic.get(), isOn_ ? 0.0f : 1.0f);
    if (RectTransform* k = knob.get(); k && knobTravel != 0) {
        Vec2 p = k->anchoredPosition();
        float goal = (isOn_ ? 0.5f : -0.5f) * knobTravel;
        // Eases out: a fixed share of the way left per second-tenth.
        float t = dt < 0 ? 1.0f : std::min(1.0f, dt * 25.0f);
        // Easing alone only nears the goal, so the last quarter unit snaps. With knobTravel 40, a
        // 1/60 s step from -20 gives t = 0.417 and lands near -3.3.
        p.x = std::abs(goal - p.x) < 0.25f ? goal : lerp(p.x, goal, t);
        k->setAnchoredPosition(p);
    }
}

}  // namespace sw::ui
