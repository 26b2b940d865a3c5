// Holds the hook run when a scene controller enters its scene.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class JobWorker : public Component {
public:
    // The last created worker.
    static Ref<JobWorker> instance;

    // Run time: called with the controller's sceneName before its first frame; nothing sets it yet.
    std::function<void(const std::string&)> onEnterScene;

protected:
    void onCreate() override { instance = this; }
};

}  // namespace sw
