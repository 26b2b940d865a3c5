// The saved catalogue documents ("SHOP", "POWERUP", "CHALLENGES") as another tool or a damaged
// disk may leave them: each loads over the shipped catalogues, is used, and saved again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "collection/ShopConfig.h"
#include "gameplay/Registration.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"

namespace {

// The catalogues as decoded from their assets, before any document: decoding them is most of a
// start, so each input starts from copies of these instead (what Instance() builds, minus the
// decoding; the authored state it keeps on the side never changes after the first load).
struct Catalogues {
    sw::ShopConfig shop;
    sw::PowerUpConfigs powerUps;
    sw::ChallengeConfigs challenges;
};

const Catalogues& authored() {
    static const Catalogues cats = [] {
        sw::setPrefs(sw::makeMemoryPrefs());
        return Catalogues{sw::ShopConfig::Instance(), sw::PowerUpConfigs::Instance(), sw::ChallengeConfigs::Instance()};
    }();
    return cats;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sw::log::setQuiet(true);
    sw::gameplay::registerAll();
    authored();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    sw::setPrefs(sw::makeMemoryPrefs());
    for (const char* key : {"SHOP", "POWERUP", "CHALLENGES"}) sw::prefs().setString(key, text);

    sw::ShopConfig::_instance = std::make_unique<sw::ShopConfig>(authored().shop);
    sw::ShopConfig::shopSave.reset();
    sw::ShopConfig::gunSave.reset();
    sw::ShopConfig::LoadShop();
    sw::ShopConfig::SaveShop();

    sw::PowerUpConfigs::_instance = std::make_unique<sw::PowerUpConfigs>(authored().powerUps);
    sw::PowerUpConfigs::powerUpSaves.reset();
    sw::PowerUpConfigs::LoadPowerUp();
    sw::PowerUpConfigs& track = sw::PowerUpConfigs::Instance();
    // The player keeps earning: counters read from the document must not overflow.
    track.UpgradePowerUp(1000);
    if (track.expCurrent >= track.expTotal) track.UpgradeLevel();

    sw::ChallengeConfigs::_instance = std::make_unique<sw::ChallengeConfigs>(authored().challenges);
    sw::ChallengeConfigs::challengeDatas.reset();
    sw::ChallengeConfigs::LoadChallenges();
    sw::ChallengeConfigs::SaveChallenges();
    return 0;
}
