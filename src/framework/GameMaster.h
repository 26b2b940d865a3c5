// The framework holder: one persistent object carrying the services every scene shares.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

class GameMaster : public sw::Component {
public:
    // The live holder; a later one destroys itself.
    static sw::Ref<GameMaster> instance;

protected:
    void onCreate() override;
};
