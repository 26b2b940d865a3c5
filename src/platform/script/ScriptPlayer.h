// Replays a script's steps as input when their game time comes, in the frame loop's input step.
#pragma once
#include <cstddef>

#include "platform/runtime/System.h"
#include "platform/script/Script.h"

namespace sw::script {

// A step is due in the first frame whose unscaled game time (this frame's, already advanced) has
// reached the step's time; everything it queues is this frame's input. A click that finds no
// control to tap logs an error and counts as failed; the replay goes on with the next step.
// Clicks resolve through ui::tap, so whoever links this also links the user-interface controls.
class ScriptPlayer final : public System {
public:
    explicit ScriptPlayer(Script script);

    const char* name() const override { return "script"; }
    // Before the input system (100) turns the queued events into this frame's state.
    int order() const override { return 50; }
    void pollInput() override;
    // The engine was reset and its clock starts again: so does the replay.
    void shutdown() override;

    const Script& script() const { return script_; }
    // Steps carried out so far (failed ones included).
    size_t played() const { return next_; }
    bool finished() const { return next_ >= script_.steps.size(); }
    int failures() const { return failures_; }

private:
    void perform(const Step& s);

    Script script_;
    size_t next_ = 0;
    int failures_ = 0;
};

}  // namespace sw::script
