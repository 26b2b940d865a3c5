// The framework holder: one persistent object carrying the services every scene shares.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class GameMaster : public Component {
public:
    // The live holder; a later one destroys itself.
    static Ref<GameMaster> instance;

protected:
    void onCreate() override;
};

}  // namespace sw
