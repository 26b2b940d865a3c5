/*
 * Keeps the power-up track in one shared instance: the catalogue comes from an asset, and the
 * player's counters and unlocked entries are merged in from a stored document. An award adds XP
 * and improves the entry at `current` once the threshold is reached; UpgradeLevel then moves the
 * counters on. It has to run before the next award, because another award while still over the
 * threshold improves the same entry again. Both steps end in a save.
 */
#include "progression/PowerUpConfigs.h"

#include <algorithm>

#include "profile/SavedDocument.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Prefs.h"
#include "progression/ChallengeConfig.h"

namespace sw {
namespace {
const char* const kAsset = "Configs/PowerUpConfigs";
const char* const kKey = "POWERUP";

// Level 0 needs 100 XP, level 3 needs 400.
int threshold(int level) { return 100 * level + 100; }
}  // namespace

std::unique_ptr<PowerUpConfigs> PowerUpConfigs::_instance;
std::optional<PowerUpSaves> PowerUpConfigs::powerUpSaves;
bool PowerUpConfigs::assetLoaded_ = false;
std::vector<PowerUpConfig> PowerUpConfigs::authoredConfigs_;

PowerUpConfigs& PowerUpConfigs::Instance() {
    if (!_instance) {
        _instance = std::make_unique<PowerUpConfigs>();
        assetLoaded_ = saved::loadAsset(kAsset, *_instance);
        // Copied before the stored document is merged in, so restoreFirstRun gets entries without
        // the player's progress. `_instance` must already be set here, since both calls below
        // enter Instance again.
        authoredConfigs_ = _instance->configs;
        if (assetLoaded_ && _instance->configs.empty()) log::error(std::string(kAsset) + ": the track has no power-ups");
        if (prefs().hasKey(kKey))
            LoadPowerUp();
        else
            SavePowerUp();
    }
    _instance->expTotal = threshold(_instance->level);
    return *_instance;
}

void PowerUpConfigs::LoadPowerUp() {
    PowerUpConfigs& cfg = Instance();
    PowerUpSaves doc;
    if (!saved::readDocument(kKey, doc)) {
        cfg.restoreFirstRun();
        return;
    }
    // With a document held here, later saves keep the counters in `cfg`; without one SavePowerUp
    // would reset them.
    powerUpSaves = doc;
    cfg.current = doc.current;
    cfg.level = doc.level;
    cfg.expCurrent = doc.expCurrent;
    cfg.expOld = doc.expOld;
    std::string unknown;
    for (const PowerUpSave& s : doc.datas) {
        if (PowerUpConfig* e = cfg.entry(s.id)) {
            e->isUnlock = true;
            e->value = s.value;
        } else {
            unknown += " " + std::to_string(s.id);
        }
    }
    if (!unknown.empty() && assetLoaded_)
        log::warning(std::string("\"") + kKey + "\" names power-ups the track does not have, left out:" + unknown);
    // Out-of-range counters would index past the track (it shrank) or give a threshold of 0 or less.
    int last = std::max(0, int(cfg.configs.size()) - 1);
    if (assetLoaded_ && (cfg.current < 0 || cfg.current > last || cfg.level < 0)) {
        log::warning(std::string("\"") + kKey + "\" holds position " + std::to_string(cfg.current) + " and level " +
                     std::to_string(cfg.level) + ", outside the track; kept within it");
        // A stored position of 6 on a track of 4 entries becomes 3.
        cfg.current = std::clamp(cfg.current, 0, last);
        cfg.level = std::max(0, cfg.level);
    }
    cfg.expTotal = threshold(cfg.level);
}

void PowerUpConfigs::SavePowerUp() {
    PowerUpConfigs& cfg = Instance();
    // No document is held on a first run or after restoreFirstRun: the counters then come from a
    // default document, replacing those the asset gave.
    if (!powerUpSaves) {
        powerUpSaves = PowerUpSaves{};
        cfg.current = powerUpSaves->current;
        cfg.level = powerUpSaves->level;
        cfg.expCurrent = powerUpSaves->expCurrent;
        cfg.expOld = powerUpSaves->expOld;
        cfg.expTotal = threshold(cfg.level);
    }
    // Without its catalogue the game must not overwrite the player's track.
    if (!assetLoaded_) return;
    powerUpSaves->current = cfg.current;
    powerUpSaves->expCurrent = cfg.expCurrent;
    powerUpSaves->expOld = cfg.expOld;
    powerUpSaves->level = cfg.level;
    powerUpSaves->datas.clear();
    // The stored id is the position in `configs`, so reordering the catalogue would hand saved
    // progress to other entries.
    for (size_t i = 0; i < cfg.configs.size(); ++i)
        if (cfg.configs[i].isUnlock) powerUpSaves->datas.emplace_back(int(i), cfg.configs[i].value);
    saved::writeDocument(kKey, *powerUpSaves);
}

PowerUpConfig* PowerUpConfigs::GetPowerConfig(PowerUpType type) {
    for (auto& c : configs)
        if (c.type == type) return &c;
    return nullptr;
}

int PowerUpConfigs::GetValuePowerUp(PowerUpType type) const {
    for (const auto& c : configs)
        if (c.type == type) return c.value0 + (c.isUnlock ? c.value : 0);
    return 0;
}

void PowerUpConfigs::UpgradePowerUp(const ChallengeConfig& challengeConfig, int doubleXp) {
    const Challenge* level = challengeConfig.levelInPlay();
    // A challenge without levels still goes through award with 0 XP, which sets expOld to
    // expCurrent and saves.
    if (!level) log::warning("Challenge \"" + challengeConfig.name + "\" has no levels; it awards no XP");
    award((level ? level->exp : 0) * doubleXp);
}

void PowerUpConfigs::UpgradePowerUp(int exp) { award(exp); }

void PowerUpConfigs::award(int exp) {
    // From 80 XP at level 0, an award of 50 gives expOld 80 and expCurrent 130, past the threshold
    // of 100.
    expOld = expCurrent;
    expCurrent += exp;
    expTotal = threshold(level);
    // The power-up improves at the award; the level counter moves only in UpgradeLevel.
    if (expCurrent >= expTotal)
        if (PowerUpConfig* e = entry(current)) e->UpLevel();
    SavePowerUp();
}

PowerUpConfig* PowerUpConfigs::UpgradeLevel() {
    int improved = current;
    level += 1;
    // At the end of the track the position stays on the last entry, which then takes each further
    // level. An empty track gives -1 here, raised to 0 below.
    current = std::min(current + 1, int(configs.size()) - 1);
    current = std::max(current, 0);
    expOld = 0;
    // expTotal still holds the threshold of the level being closed, so subtract before updating
    // it: 320 XP at level 0 leaves 220, which also passes the 200 of level 1.
    expCurrent -= expTotal;
    expTotal = threshold(level);
    // An award that passed two thresholds at once: the XP carried over has already reached the
    // next level too, so its power-up gets that level now, as the award would have given it.
    if (expCurrent >= expTotal)
        if (PowerUpConfig* next = entry(current)) next->UpLevel();
    SavePowerUp();
    return entry(improved);
}

// A total of 30 doubles the XP on rolls below 30.
int PowerUpConfigs::RandomDoubleXP() const {
    return rnd::range(0, 100) < GetValuePowerUp(PowerUpType::DOUBLE_XP) ? 2 : 1;
}

bool PowerUpConfigs::RandomSecondChance() const {
    return rnd::value() < float(GetValuePowerUp(PowerUpType::SECOND_CHANCE)) / 100.0f;
}

bool PowerUpConfigs::RandomContinue() const {
    return rnd::value() < float(GetValuePowerUp(PowerUpType::EXTRA_CONTINUE)) / 100.0f;
}

// Pointers from GetPowerConfig or UpgradeLevel point into the instance and dangle after this.
void PowerUpConfigs::Unload() {
    _instance.reset();
    powerUpSaves.reset();
    assetLoaded_ = false;
    authoredConfigs_.clear();
}

PowerUpConfig* PowerUpConfigs::entry(int position) {
    if (position < 0 || size_t(position) >= configs.size()) return nullptr;
    return &configs[size_t(position)];
}

// Dropping the document first makes SavePowerUp restart the counters as on a first run.
void PowerUpConfigs::restoreFirstRun() {
    configs = authoredConfigs_;
    powerUpSaves.reset();
    SavePowerUp();
}

}  // namespace sw
