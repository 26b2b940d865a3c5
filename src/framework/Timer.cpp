#include "framework/Timer.h"

sw::Ref<sw::Component> Timer::behaviour;

void Timer::Schedule(sw::Component* behaviour, float delay, Task task) {
    Timer::behaviour = behaviour;
    if (behaviour) behaviour->startRoutine(DoTask(std::move(task), delay));
}

sw::Routine Timer::DoTask(Task task, float delay) {
    co_await sw::waitSeconds(delay);
    if (task) task();
}
