// Scene controller: clones the framework holder when none exists yet and reports the scene entered.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {

class BaseController : public Component {
public:
    // Authored.
    // Template of the framework holder (a GameMaster with the services every scene shares).
    TemplateRef<> gameMaster;
    // The scene's name as passed to the scene-entered hook.
    std::string sceneName;

    template <class F>
    static void fields(F& f) {
        f.add("gameMaster", &BaseController::gameMaster).add("sceneName", &BaseController::sceneName);
    }

protected:
    void onCreate() override;
    void onStart() override;
};

}  // namespace sw
