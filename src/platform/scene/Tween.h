// Tweens on game time: scale, local position, z rotation, alpha, opacity and plain values.
//   sw::tween::scale(obj, {0.7f, 0.7f, 0.7f}, 0.3f).setEase(sw::Ease::OutBounce);
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace sw {

// Implemented by components whose alpha a tween can drive (sprites, fade groups, images).
// Setting an alpha from 0 to 1 that alpha() already gives changes nothing (animators skip it).
class IAlpha {
public:
    virtual ~IAlpha() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float a) = 0;
};

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& setEase(Ease e);
    // An authored curve (input 0..1 -> output 0..1); copied into the tween.
    TweenHandle& setCurve(const AnimationCurve& curve);
    TweenHandle& setDelay(float seconds);
    // Goes to the target and back `loops` times (-1 for ever); completion after the last return.
    TweenHandle& setLoopPingPong(int loops);
    // Per step: the current value for value tweens, the eased progress 0..1 otherwise.
    TweenHandle& setOnUpdate(std::function<void(float)> fn);
    TweenHandle& setOnComplete(std::function<void()> fn);
    void pause();
    void resume();
    void cancel();
    bool isActive() const;
    bool isPaused() const;
    explicit operator bool() const { return isActive(); }
    uint32_t index() const { return index_; }

private:
    friend struct TweenAccess;
    TweenHandle(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
    uint32_t index_ = 0, gen_ = 0;
};

namespace tween {
TweenHandle scale(SceneObject* obj, Vec3 to, float time);
TweenHandle moveLocal(SceneObject* obj, Vec3 to, float time);
TweenHandle moveLocalX(SceneObject* obj, float to, float time);
TweenHandle moveLocalY(SceneObject* obj, float to, float time);
// Local z rotation to `toDeg`, taking the nearer of toDeg and toDeg +/- 360 from the current angle.
TweenHandle rotateZ(SceneObject* obj, float toDeg, float time);
// Alpha of every IAlpha component on the object.
TweenHandle alpha(SceneObject* obj, float to, float time);
// A plain value from -> to; `owner` (may be null) ends the tween when it is removed.
TweenHandle value(SceneObject* owner, float from, float to, float time);

void cancelAll(SceneObject* obj);
bool isTweening(SceneObject* obj);
// Driven by the frame loop with the game time step.
void update(float dt);
size_t count();
void clear();
}  // namespace tween

}  // namespace sw
