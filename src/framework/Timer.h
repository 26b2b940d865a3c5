// Runs a task once after a delay in game seconds, as a timed sequence owned by a component.
#pragma once
#include <functional>

#include "platform/scene/Component.h"

namespace sw {

class Timer {
public:
    using Task = std::function<void()>;

    Timer() = delete;

    // The task runs `delay` seconds of game time later (0: on the next frame), unless
    // `behaviour` is destroyed or deactivated first.
    static void Schedule(Component* behaviour, float delay, Task task);
    // The timed sequence that Schedule starts.
    static Routine DoTask(Task task, float delay);

    // The component passed to the last Schedule.
    static Ref<Component> behaviour;
};

}  // namespace sw
