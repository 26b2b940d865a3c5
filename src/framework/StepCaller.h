// Runs actions handed in from any thread on the frame thread, at its next per-frame step.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "framework/SceneSingleton.h"

namespace sw {

class StepCaller : public SceneSingleton<StepCaller> {
public:
    // Safe from any thread. Look the instance up on the frame thread first: a lookup that has to
    // search or create belongs there.
    void RegisterStepFunction(std::function<void()> func);

protected:
    void onUpdate() override;

private:
    // Created once, at first use.
    static std::mutex& _locker();
    // Pending actions in registration order; only touched while holding _locker.
    std::vector<std::function<void()>> f;
};

}  // namespace sw
