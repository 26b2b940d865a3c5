// The power-up catalogue ("Configs/PowerUpConfigs") with the player's experience track, which
// survives between runs as the document "POWERUP".
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Fields.h"
#include "progression/PowerUpConfig.h"
#include "progression/PowerUpSaves.h"

namespace sw {

struct ChallengeConfig;

struct PowerUpConfigs {
    // Position in configs of the entry that the next level-up improves; never past the last.
    int current = 0;
    // The player's level from 0; screens show level + 1.
    int level = 0;
    // XP toward the next level before the latest award (the XP bar starts there).
    int expOld = 0;
    // XP toward the next level after the latest award.
    int expCurrent = 0;
    // XP the next level needs: always 100 * level + 100; recomputed, never stored.
    int expTotal = 100;
    // The catalogue, in track order.
    std::vector<PowerUpConfig> configs;

    static std::unique_ptr<PowerUpConfigs> _instance;
    // The document as last read or written; none before the first of these in this run.
    static std::optional<PowerUpSaves> powerUpSaves;

    // The catalogue, loaded with its document on first use; every use recomputes expTotal.
    // Empty (and an error line) when the asset is missing or broken; the document is then left untouched.
    static PowerUpConfigs& Instance();
    // Merges the stored document into the catalogue. Entries the catalogue lacks are left out;
    // a document that does not parse gives the first-run state.
    static void LoadPowerUp();
    // Builds the document from the catalogue and stores it; the first save of a player starts
    // the track at level 0, position 0 and 0 XP.
    static void SavePowerUp();

    // The first entry of that type, or null.
    PowerUpConfig* GetPowerConfig(PowerUpType type);
    // value0 of the first entry of that type, plus its value once unlocked; 0 when none.
    int GetValuePowerUp(PowerUpType type) const;
    // Awards the XP of the challenge level being played (its last level once all are cleared)
    // times doubleXp; reaching the threshold improves the entry at `current` at once.
    void UpgradePowerUp(const ChallengeConfig& challengeConfig, int doubleXp);
    // Awards a flat number of XP, the same way.
    void UpgradePowerUp(int exp);
    // Closes a level-up an award reached: level + 1, the pointer moves on, the XP beyond the
    // threshold carries over; carried XP that reaches the next threshold as well improves the next
    // entry at once. Returns the entry that received the level (null for an empty catalogue).
    PowerUpConfig* UpgradeLevel();
    // 2 when the double-XP roll succeeds, else 1.
    int RandomDoubleXP() const;
    bool RandomSecondChance() const;
    bool RandomContinue() const;

    // Forgets the catalogue and the document read, so that the next Instance loads both again.
    static void Unload();

    template <class F>
    static void fields(F& f) {
        f.add("current", &PowerUpConfigs::current)
            .add("level", &PowerUpConfigs::level)
            .add("expOld", &PowerUpConfigs::expOld)
            .add("expCurrent", &PowerUpConfigs::expCurrent)
            .add("expTotal", &PowerUpConfigs::expTotal)
            .add("configs", &PowerUpConfigs::configs);
    }

private:
    PowerUpConfig* entry(int position);
    void award(int exp);
    void restoreFirstRun();

    static bool assetLoaded_;
    // The authored entries: the first-run state an unreadable document returns to.
    static std::vector<PowerUpConfig> authoredConfigs_;
};

}  // namespace sw
