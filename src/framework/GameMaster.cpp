#include "framework/GameMaster.h"

#include "framework/Persistence.h"

namespace sw {

Ref<GameMaster> GameMaster::instance;

void GameMaster::onCreate() {
    if (!instance) {
        instance = this;
        gameObject()->setPersistent(true);
    } else if (instance.get() != this) {
        framework::DiscardDuplicate(*gameObject());
    }
}

SW_REGISTER_COMPONENT(GameMaster);

}  // namespace sw
