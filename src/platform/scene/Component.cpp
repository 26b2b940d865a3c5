/*
 * Covers a component's enabled switch, its default frame steps and its timed sequences. Delayed
 * and repeating calls are coroutines started through startRoutine under slot_, so stopAllRoutines
 * ends them too.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace sw {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->structureChanged();
    // The owner has been told of the change by now; a prototype stops here and never reaches the
    // world's live lists.
    if (!owner_ || owner_->isPrototype()) return;
    if (on) World::get().activate(this);
    else World::get().setLive(this, false);
}

void Component::onUpdate() { World::get().noStep(this, World::kUpdate); }
void Component::onLateUpdate() { World::get().noStep(this, World::kLateUpdate); }

RoutineId Component::startRoutine(Routine routine) {
    // On refusal the caller gets an empty id and the sequence is dropped, not postponed.
    if (!owner_ || !owner_->activeInHierarchy() || dying_) {
        log::warning("timed sequence not started: \"" + (owner_ ? owner_->name : std::string("?")) +
                     "\" is inactive");
        return {};
    }
    return routines::start(slot_, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { routines::stop(id); }
void Component::stopAllRoutines() { routines::stopOwnedBy(slot_); }

namespace {
// Parameters are taken by value because the coroutine outlives the call that created it;
// references would dangle after the first wait.
Routine delayed(float delay, std::function<void()> fn) {
    co_await waitSeconds(delay);
    fn();
}
Routine repeating(float delay, float rate, std::function<void()> fn) {
    co_await waitSeconds(delay);
    // Has no end of its own and runs until stopped. Delay 2 and rate 0.5 aim for calls at 2, 2.5
    // and 3 seconds.
    for (;;) {
        fn();
        co_await waitSeconds(rate);
    }
}
}  // namespace

RoutineId Component::invoke(float delay, std::function<void()> fn) { return startRoutine(delayed(delay, std::move(fn))); }

RoutineId Component::invokeRepeating(float delay, float rate, std::function<void()> fn) {
    return startRoutine(repeating(delay, rate, std::move(fn)));
}

}  // namespace sw
