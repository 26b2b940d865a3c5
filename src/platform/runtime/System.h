// A platform service driven by the frame loop: input, physics, drawing, sound.
#pragma once

namespace sw {

class System {
public:
    virtual ~System() = default;
    virtual const char* name() const = 0;
    // Lower runs first within each step.
    virtual int order() const { return 0; }
    // Before the frame's game steps: pump events, feed pointer and keys.
    virtual void pollInput() {}
    // Once per fixed simulation step, before the frame's per-frame steps.
    virtual void fixedStep(float /*dt*/) {}
    // After the frame, with the scene settled.
    virtual void render() {}
    // After render and, in a window, the wait for the frame's moment on the schedule: presentation.
    virtual void endFrame() {}
    // When the engine stops or resets.
    virtual void shutdown() {}
};

}  // namespace sw
