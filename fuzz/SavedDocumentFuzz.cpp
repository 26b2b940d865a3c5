// The saved catalogue documents ("SHOP", "POWERUP", "CHALLENGES") as another tool or a damaged
// disk may leave them: each loads over the shipped catalogues, is used, and saved again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collection/ShopConfig.h"
#include "gameplay/Registration.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sw::log::setQuiet(true);
    sw::gameplay::registerAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    sw::setPrefs(sw::makeMemoryPrefs());
    for (const char* key : {"SHOP", "POWERUP", "CHALLENGES"}) sw::prefs().setString(key, text);
    sw::ShopConfig::Unload();
    sw::PowerUpConfigs::Unload();
    sw::ChallengeConfigs::Unload();

    sw::ShopConfig& shop = sw::ShopConfig::Instance();
    (void)shop;
    sw::ShopConfig::SaveShop();
    sw::PowerUpConfigs& track = sw::PowerUpConfigs::Instance();
    // The player keeps earning: counters read from the document must not overflow.
    track.UpgradePowerUp(1000);
    if (track.expCurrent >= track.expTotal) track.UpgradeLevel();
    sw::ChallengeConfigs::Instance();
    sw::ChallengeConfigs::SaveChallenges();
    return 0;
}
