#include "framework/StepCaller.h"

namespace sw {

std::mutex& StepCaller::_locker() {
    static std::mutex lock;
    return lock;
}

void StepCaller::RegisterStepFunction(std::function<void()> func) {
    std::lock_guard<std::mutex> hold(_locker());
    f.push_back(std::move(func));
}

void StepCaller::onUpdate() {
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> hold(_locker());
        taken.swap(f);
    }
    // Outside the lock: an action may register the next one.
    for (auto& action : taken)
        if (action) action();
}

}  // namespace sw
