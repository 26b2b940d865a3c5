// `--validate-assets` for "Configs/PowerUpConfigs": a track of distinct, climbable power-ups.
#include "progression/PowerUpConfigsCheck.h"

#include <map>

#include "profile/SavedDocument.h"
#include "platform/core/Assets.h"
#include "platform/runtime/AssetCheck.h"
#include "progression/PowerUpConfigs.h"

namespace sw {

// Reads the asset into a local object, so neither the shared instance nor the player's document is
// touched. An unreadable asset ends the check with one message; other problems add up, and
// comparing with the starting size keeps messages already in `errors` from failing this asset.
bool checkPowerUpConfigs(const std::string& path, std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::string err;
    PowerUpConfigs cfg;
    if (!saved::readAsset(path, cfg, err)) {
        errors.push_back(err);
        return false;
    }
    if (cfg.configs.empty()) errors.push_back(path + ": configs: the track needs at least one power-up");
    // The upper bound is skipped for an empty track, which has its own message above.
    if (cfg.current < 0 || (!cfg.configs.empty() && size_t(cfg.current) >= cfg.configs.size()))
        errors.push_back(path + ": current: not a position of the track");
    // Maps each type to its first position; emplace keeps that one, so later duplicates all name
    // the same entry.
    std::map<PowerUpType, size_t> seen;
    for (size_t i = 0; i < cfg.configs.size(); ++i) {
        const PowerUpConfig& c = cfg.configs[i];
        std::string at = path + ": configs[" + std::to_string(i) + "]";
        if (int(c.type) < 0 || int(c.type) > 5) errors.push_back(at + ".type: not one of the six power-ups");
        // Only the first entry of a type is ever read.
        else if (auto [it, fresh] = seen.emplace(c.type, i); !fresh)
            errors.push_back(at + ".type: configs[" + std::to_string(it->second) + "] has the same type");
        if (c.name.empty()) errors.push_back(at + ".name: empty");
        if (c.value0 < 0 || c.value < 0 || c.stepValue < 0) errors.push_back(at + ": values and step must not be negative");
        // UpLevel first puts `value` in force and then adds stepValue, so a value of 0 with a step
        // of 5 passes.
        if (c.value <= 0 && c.stepValue <= 0) errors.push_back(at + ": unlocking it would change nothing (value and stepValue 0)");
        if (!c.icon) errors.push_back(at + ".icon: every power-up needs its icon");
    }
    return errors.size() == before;
}

}  // namespace sw
