#include "framework/GameMaster.h"

#include "framework/Persistence.h"
#include "framework/StepCaller.h"
#include "services/AdsController.h"

namespace sw {

Ref<GameMaster> GameMaster::instance;

void GameMaster::onCreate() {
    if (!instance) {
        instance = this;
        gameObject()->setPersistent(true);
        // The ads service raises its events on a thread of its own; the step caller beside the
        // facade hands them to the frame thread. Both live and die with this holder.
        StepCaller* steps = gameObject()->getComponent<StepCaller>();
        if (sw::AdsController* ads = gameObject()->getComponent<sw::AdsController>(); ads && steps)
            ads->deliverEventsThrough([steps](std::function<void()> action) { steps->RegisterStepFunction(std::move(action)); });
    } else if (instance.get() != this) {
        framework::DiscardDuplicate(*gameObject());
    }
}

}  // namespace sw
