/*
 * Publishes each configuration on creation and withdraws it on destruction, unless a newer one has
 * taken the reference since.
 */
#include "services/GameConfig.h"

namespace sw {

Ref<GameConfig> GameConfig::instance;

void GameConfig::fields(Fields<GameConfig>& f) {
    f.add("unitIds", &GameConfig::unitIds).add("rewardedVideoPeriod", &GameConfig::rewardedVideoPeriod);
}

void GameConfig::onCreate() { instance = this; }

void GameConfig::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

}  // namespace sw
