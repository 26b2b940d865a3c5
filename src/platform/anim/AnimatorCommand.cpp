/*
 * Sends an animator its first step at once and schedules the optional second one.
 */
#include "platform/anim/AnimatorCommand.h"

namespace sw {

void AnimatorCommand::Run() {
    Animator* a = animator.get();
    if (!a) return;
    if (!play.empty()) a->play(play);
    if (!trigger.empty()) a->setTrigger(trigger);
    if (!boolName.empty()) a->setBool(boolName, toggle ? !a->getBool(boolName) : boolValue);
    if (thenPlay.empty() && thenTrigger.empty()) return;
    // Captures copies rather than this, so later field changes do not alter the pending step; the
    // reference is resolved again because the animator may be gone by then.
    Ref<Animator> target = animator;
    std::string state = thenPlay, trig = thenTrigger;
    invoke(thenAfter, [target, state, trig] {
        if (Animator* t = target.get()) {
            if (!state.empty()) t->play(state);
            if (!trig.empty()) t->setTrigger(trig);
        }
    });
}

}  // namespace sw
