// An authored command to an animator, run from a button: play a state, fire a trigger, set or
// flip a boolean, and optionally a second step a few game seconds later.
#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class AnimatorCommand : public Component {
public:
    // Authored.
    Ref<Animator> animator;
    // Each step is skipped when its name is empty.
    std::string play;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    // Flips boolName instead of setting it to boolValue.
    bool toggle = false;
    // Game seconds before the second step.
    float thenAfter = 0.3f;
    std::string thenPlay;
    std::string thenTrigger;

    template <class F>
    static void fields(F& f) {
        f.add("animator", &AnimatorCommand::animator)
            .add("play", &AnimatorCommand::play)
            .add("trigger", &AnimatorCommand::trigger)
            .add("boolName", &AnimatorCommand::boolName)
            .add("boolValue", &AnimatorCommand::boolValue)
            .add("toggle", &AnimatorCommand::toggle)
            .add("thenAfter", &AnimatorCommand::thenAfter)
            .add("thenPlay", &AnimatorCommand::thenPlay)
            .add("thenTrigger", &AnimatorCommand::thenTrigger);
    }

    void Run();
};

}  // namespace sw
