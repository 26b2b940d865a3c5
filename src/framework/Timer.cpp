/*
 * The delayed call runs as a routine on the given component; with a null component the task is
 * dropped.
 */
#include "framework/Timer.h"

namespace sw {

Ref<Component> Timer::behaviour;

void Timer::Schedule(Component* behaviour, float delay, Task task) {
    Timer::behaviour = behaviour;
    if (behaviour) behaviour->startRoutine(DoTask(std::move(task), delay));
}

Routine Timer::DoTask(Task task, float delay) {
    co_await waitSeconds(delay);
    if (task) task();
}

}  // namespace sw
