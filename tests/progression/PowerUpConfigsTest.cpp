/*
 * Runs the XP track through its whole life: load, awards, level-ups, save and reload. An award
 * adds XP, reaching the threshold unlocks or improves the entry at `current`, and UpgradeLevel
 * then closes the level and moves that pointer on. The first Instance() after an Unload reads both
 * the asset and the document under POWERUP, so a test must write its inputs before that call.
 * Tests compare the counters in memory through state() and the saved text through stored(). Later
 * tests load damaged text, extreme numbers and a broken catalogue.
 */
#include "progression/PowerUpConfigs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../collection/TempAssets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Prefs.h"
#include "progression/ChallengeConfig.h"

using namespace sw;

namespace {

// Four entries; GIFT_APPLE (position 2) authored unlocked. The counters are authored off zero
// to show that a first document starts the track at 0 whatever the asset says.
const char* kTrack = R"({
  "current": 2, "level": 3, "expOld": 40, "expCurrent": 70,
  "configs": [
    {"type": "SECOND_CHANCE", "name": "Second Chance", "value0": 0, "value": 10, "stepValue": 5},
    {"type": "DOUBLE_XP", "name": "Double XP", "value0": 0, "value": 20, "stepValue": 10},
    {"type": "GIFT_APPLE", "name": "Gift Apple", "isUnlock": true, "value0": 5, "value": 7, "stepValue": 3},
    {"type": "VIDEO_APPLE", "name": "Video Apple", "value0": 10, "value": 5, "stepValue": 5}
  ]})";

// Returns the raw text, so comparisons also pin the field order and the spacing of the saved JSON.
std::string stored() { return prefs().getString("POWERUP"); }

struct Track : ::testing::Test {
    swtest::TempAssets assets;
    // Both steps must come before the test's first Instance(): a track left loaded would keep its
    // old entries and never look at the asset written here.
    void SetUp() override {
        log::setQuiet(true);
        PowerUpConfigs::Unload();
        assets.write("Configs/PowerUpConfigs", kTrack);
    }
    void TearDown() override { PowerUpConfigs::Unload(); }
};

// The order here is level, current, expOld, expCurrent, while the saved text has current, level,
// expCurrent, expOld. All fields are ints, so a swapped pair compiles without complaint.
struct State {
    int level, current, expOld, expCurrent, expTotal;
    bool operator==(const State&) const = default;
};
// GoogleTest prints a failed comparison through this operator; without it a State would show as
// raw bytes.
std::ostream& operator<<(std::ostream& o, const State& s) {
    return o << "{level " << s.level << ", current " << s.current << ", expOld " << s.expOld << ", expCurrent "
             << s.expCurrent << ", expTotal " << s.expTotal << "}";
}
// May itself trigger the load, because Instance() loads on first use. Several tests rely on this
// and call stored() only afterwards.
State state() {
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    return {p.level, p.current, p.expOld, p.expCurrent, p.expTotal};
}

}  // namespace

// Level 0 has the threshold 100 * 0 + 100 = 100. Loading alone already saves the document, and
// locked entries get no element in it, so just entry 2 appears.
TEST_F(Track, FirstRunStartsAtZeroWithTheAuthoredUnlocks) {
    EXPECT_EQ(state(), (State{0, 0, 0, 0, 100}));
    EXPECT_EQ(stored(), R"({"current":0,"level":0,"expCurrent":0,"expOld":0,"datas":[{"id":2,"unlock":true,"value":7}]})");
}

// The text written back equals the text read, plus one element: entry 2 is unlocked by the asset
// but absent from the document, so the save adds it with its authored value 7.
TEST_F(Track, TheStoredDocumentReadsAndWritesBackByteForByte) {
    const std::string doc =
        R"({"current":2,"level":2,"expCurrent":130,"expOld":90,"datas":[{"id":0,"unlock":true,"value":15},{"id":1,"unlock":true,"value":20}]})";
    prefs().setString("POWERUP", doc);
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    EXPECT_EQ(state(), (State{2, 2, 90, 130, 300}));
    EXPECT_TRUE(p.configs[0].isUnlock);
    EXPECT_EQ(p.configs[0].value, 15);
    EXPECT_TRUE(p.configs[2].isUnlock) << "authored unlocked, no element: stays unlocked";
    EXPECT_FALSE(p.configs[3].isUnlock);
    PowerUpConfigs::SavePowerUp();
    EXPECT_EQ(stored(),
              R"({"current":2,"level":2,"expCurrent":130,"expOld":90,"datas":[{"id":0,"unlock":true,"value":15},{"id":1,"unlock":true,"value":20},{"id":2,"unlock":true,"value":7}]})");
}

// An award copies expCurrent to expOld and then adds the XP. Reaching expTotal unlocks a locked
// entry at its authored value, or adds stepValue to an unlocked one: entry 1 goes from locked to
// 20, then to 30. UpgradeLevel subtracts the old threshold, sets expOld to 0 and raises level and
// current.
TEST_F(Track, AwardsAndLevelUpsFollowTheThresholds) {
    // Each step: an award (or a level-up when exp is -1), then the counters, and which entries are unlocked with what value.
    struct Step {
        int exp;
        State after;
        std::vector<int> values;  // value of each entry, -1 while locked
    } walk[] = {
        {150, {0, 0, 0, 150, 100}, {10, -1, 7, -1}},   // 150 XP at level 0: the entry at 0 unlocks
        {-1, {1, 1, 0, 50, 200}, {10, -1, 7, -1}},     // level-up: 50 carries over
        {0, {1, 1, 50, 50, 200}, {10, -1, 7, -1}},     // 0 XP still moves expOld
        {149, {1, 1, 50, 199, 200}, {10, -1, 7, -1}},  // one short
        {1, {1, 1, 199, 200, 200}, {10, 20, 7, -1}},   // equal to the threshold counts
        {60, {1, 1, 200, 260, 200}, {10, 30, 7, -1}},  // a second award before the level-up improves the same entry again
        {-1, {2, 2, 0, 60, 300}, {10, 30, 7, -1}},
        {300, {2, 2, 60, 360, 300}, {10, 30, 10, -1}},  // unlocked already: grows by its step
        {-1, {3, 3, 0, 60, 400}, {10, 30, 10, -1}},
        {400, {3, 3, 60, 460, 400}, {10, 30, 10, 5}},
        {-1, {4, 3, 0, 60, 500}, {10, 30, 10, 5}},  // the pointer stays on the last entry
        {500, {4, 3, 60, 560, 500}, {10, 30, 10, 10}},
    };
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    // UpgradeLevel returns the entry whose level was closed but has moved `current` by then, so
    // the position is noted at the preceding award. New rows must keep an award before each
    // level-up.
    int expectedReturn = 0;
    for (size_t i = 0; i < std::size(walk); ++i) {
        const Step& s = walk[i];
        if (s.exp < 0) {
            PowerUpConfig* got = p.UpgradeLevel();
            EXPECT_EQ(got, &p.configs[size_t(expectedReturn)]) << "step " << i;
        } else {
            expectedReturn = p.current;
            p.UpgradePowerUp(s.exp);
        }
        EXPECT_EQ(state(), s.after) << "step " << i;
        for (size_t e = 0; e < p.configs.size(); ++e)
            EXPECT_EQ(p.configs[e].isUnlock ? p.configs[e].value : -1, s.values[e]) << "step " << i << " entry " << e;
        // Every change is stored at once and reads back the same.
        PowerUpSaves doc;
        std::string err;
        // Stops the test on a parse failure, since the counters in doc would mean nothing below.
        ASSERT_TRUE(fromJson(Json::parse(stored()), doc, err)) << err;
        // The document holds no threshold, so it is worked out from the saved level: level 3 gives
        // 400.
        EXPECT_EQ((State{doc.level, doc.current, doc.expOld, doc.expCurrent, 100 * doc.level + 100}), s.after) << "step " << i;
    }
}

// 350 XP passes 100 and also the 300 that two levels need together, yet the award touches entry 0
// alone. Entry 1 gets its turn inside UpgradeLevel, when the carried 350 - 100 = 250 is held
// against 200.
TEST_F(Track, AnAwardAcrossTwoThresholdsGivesBothLevelsEachOnce) {
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    p.UpgradePowerUp(350);
    EXPECT_EQ(p.configs[0].value, 10);
    EXPECT_FALSE(p.configs[1].isUnlock);
    EXPECT_EQ(p.UpgradeLevel(), &p.configs[0]);
    // 250 carried against the 200 of level 1: the next entry has its level at once.
    EXPECT_EQ(state(), (State{1, 1, 0, 250, 200}));
    EXPECT_TRUE(p.configs[1].isUnlock);
    EXPECT_EQ(p.UpgradeLevel(), &p.configs[1]);
    EXPECT_EQ(state(), (State{2, 2, 0, 50, 300}));
    // Unlocking leaves the authored 20; a second improvement by the step of 10 would show 30.
    EXPECT_EQ(p.configs[1].value, 20) << "improved once";
    EXPECT_EQ(p.configs[2].value, 7) << "50 of 300 is no level";
}

TEST_F(Track, AChallengeAwardsTheLevelInPlayTimesTheMultiplier) {
    ChallengeConfig c;
    for (int exp : {30, 50, 80}) c.challenges.push_back(Challenge{0, exp, {}});
    // The award is the XP of the challenge at `current` times the multiplier: position 1 gives 50
    // * 2 = 100. Positions past the end use the last challenge, so 12 gives 80 * 2 = 160.
    struct Case {
        int current, doubleXp, gained;
    } cases[] = {{0, 1, 30}, {1, 2, 100}, {2, 1, 80}, {3, 1, 80}, {12, 2, 160}};
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    for (auto& k : cases) {
        c.current = k.current;
        // No level is closed in this test, so XP is never subtracted and the difference is exactly
        // the award.
        int before = p.expCurrent;
        p.UpgradePowerUp(c, k.doubleXp);
        EXPECT_EQ(p.expCurrent - before, k.gained) << "current " << k.current;
        EXPECT_EQ(p.expOld, before);
    }
}

TEST_F(Track, ValuesTextsAndRolls) {
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    EXPECT_EQ(p.GetValuePowerUp(PowerUpType::GIFT_APPLE), 12) << "value0 + value once unlocked";
    EXPECT_EQ(p.GetValuePowerUp(PowerUpType::VIDEO_APPLE), 10) << "value0 only while locked";
    EXPECT_EQ(p.GetValuePowerUp(PowerUpType::GOLDEN_APPLE), 0) << "no entry";
    EXPECT_EQ(p.GetPowerConfig(PowerUpType::GOLDEN_APPLE), nullptr);
    EXPECT_EQ(p.GetPowerConfig(PowerUpType::DOUBLE_XP), &p.configs[1]);
    EXPECT_EQ(p.configs[2].GetTextReview(), "7% Gift Apple");
    EXPECT_EQ(p.configs[2].GetText(), "7% Gift Apple");
    // A locked entry gives the bare prefix; the list dialog shows it with the place number added.
    // GetTextReview below ignores the lock.
    EXPECT_EQ(p.configs[0].GetText(), "POWER-UP ");
    EXPECT_EQ(p.configs[0].GetTextReview(), "10% Second Chance");
    EXPECT_FLOAT_EQ(p.configs[0].GetValue(), 0);
    // GetValue leaves out value0, so this entry gives 7 here but 12 through GetValuePowerUp.
    EXPECT_FLOAT_EQ(p.configs[2].GetValue(), 7);

    // The rolls against the same seeded draws, for values of none, some and all.
    PowerUpConfig& dxp = p.configs[1];
    PowerUpConfig& second = p.configs[0];
    for (int value : {0, 35, 100, 250}) {
        dxp.isUnlock = second.isUnlock = true;
        dxp.value = second.value = value;
        // The expected draws are recorded first, then the same seed is set again for the real
        // rolls. This holds only while each roll takes exactly one draw of the same kind and in
        // the same order; an extra draw would shift all later ones.
        rnd::seed(7);
        std::vector<int> draws;
        std::vector<float> fractions;
        for (int i = 0; i < 200; ++i) draws.push_back(rnd::range(0, 100));
        for (int i = 0; i < 200; ++i) fractions.push_back(rnd::value());
        rnd::seed(7);
        int doubled = 0, chances = 0;
        for (int i = 0; i < 200; ++i) {
            int m = p.RandomDoubleXP();
            // The comparison is strict: with a value of 35, draws 0 to 34 double and 35 does not.
            EXPECT_EQ(m, draws[size_t(i)] < value ? 2 : 1);
            doubled += m == 2;
        }
        for (int i = 0; i < 200; ++i) {
            bool hit = p.RandomSecondChance();
            // The float divisor matters, as 35 / 100 in integers would be 0 and nothing would ever
            // hit.
            EXPECT_EQ(hit, fractions[size_t(i)] < value / 100.0f);
            chances += hit;
        }
        if (value == 0) {
            EXPECT_EQ(doubled + chances, 0);
        } else if (value >= 100) {
            EXPECT_EQ(doubled, 200) << "100 or more always doubles";
        } else {
            EXPECT_GT(chances, 0);
            EXPECT_LT(doubled, 200);
        }
    }
    EXPECT_FALSE(p.RandomContinue()) << "no EXTRA_CONTINUE entry: never";
}

TEST_F(Track, UnknownEntriesAndOutOfRangeCountersAreLeftOut) {
    prefs().setString("POWERUP", R"({"current":9,"level":4,"expCurrent":20,"expOld":10,"datas":[{"id":3,"unlock":false,"value":25},{"id":11,"unlock":true,"value":50}]})");
    // The capture has to exist before Instance(), because the warnings are logged during the load.
    log::Capture lines;
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    EXPECT_TRUE(p.configs[3].isUnlock) << "an element unlocks its entry whatever its own unlock says";
    EXPECT_EQ(p.configs[3].value, 25);
    // Position 9 is pulled back to 3, the last of four entries, while the level stays 4 with its
    // threshold of 500. Element 11 has no entry and is skipped.
    EXPECT_EQ(state(), (State{4, 3, 10, 20, 500}));
    EXPECT_TRUE(lines.contains(log::Level::Warning, "11"));
    EXPECT_TRUE(lines.contains(log::Level::Warning, "position 9"));
}

// A document from another tool or a damaged disk: counters past any track are clamped with a
// warning, and the sums and thresholds built on them never overflow.
TEST_F(Track, CountersPastAnyTrackAreClampedAndNeverOverflow) {
    prefs().setString("POWERUP", R"({"current":1,"level":1000000000,"expCurrent":2147483647,"expOld":-5,"datas":[{"id":1,"unlock":true,"value":2147483647}]})");
    log::Capture lines;
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    // The load limits the level to 100000, XP to the range 0 to 1000000000 and values to 1000000.
    // The threshold is then 100 * 100000 + 100 = 10000100, well within an int.
    EXPECT_EQ(state(), (State{100000, 1, 0, 1000000000, 10000100}));
    EXPECT_EQ(p.configs[1].value, 1000000);
    EXPECT_TRUE(lines.contains(log::Level::Warning, "level 1000000000"));
    EXPECT_TRUE(lines.contains(log::Level::Warning, "XP -5 -> 2147483647"));
    EXPECT_TRUE(lines.contains(log::Level::Warning, "the value 2147483647"));
    // With the largest step, improving this entry would overflow unless the sum is capped; the
    // award below reaches the threshold and so performs that improvement.
    p.configs[1].stepValue = 2147483647;
    p.UpgradePowerUp(2147483647);
    EXPECT_EQ(p.expCurrent, 2147483647) << "XP stops at the largest int";
    p.UpgradeLevel();
    EXPECT_EQ(p.level, 100000);
    // The level is already at its cap and stays there, but the threshold is still paid: 2137483547
    // XP remain.
    EXPECT_EQ(p.expCurrent, 2147483647 - 10000100);
    EXPECT_EQ(p.GetValuePowerUp(PowerUpType::DOUBLE_XP), 2147483647);
}

TEST_F(Track, AnUnreadableDocumentIsLoggedWholeAndGivesTheFirstRunState) {
    const char* firstRun = R"({"current":0,"level":0,"expCurrent":0,"expOld":0,"datas":[{"id":2,"unlock":true,"value":7}]})";
    // Text cut short, a list given as an object, a bare string and an unknown key. Readable fields
    // of a rejected document are not kept: level 2 in the second one still ends as 0.
    for (const char* text : {R"({"current":1,"level":)", R"({"current":1,"level":2,"datas":{"id":0}})", R"("POWERUP")",
                             R"({"current":1,"level":2,"xp":5})"}) {
        // Without this, Instance() would return the track of the previous round and never read the
        // new text.
        PowerUpConfigs::Unload();
        prefs().setString("POWERUP", text);
        log::Capture lines;
        EXPECT_EQ(state(), (State{0, 0, 0, 0, 100})) << text;
        EXPECT_EQ(stored(), firstRun) << text;
        EXPECT_TRUE(lines.contains(log::Level::Error, std::string("Stored text: ") + text)) << text;
    }
    // After play, a broken document returns the entries to their authored state too.
    PowerUpConfigs::Instance().UpgradePowerUp(100);
    prefs().setString("POWERUP", "{");
    // Reloads into the living instance, with no Unload. The award of 100 had unlocked entry 0, so
    // the entries must be put back to the asset's state as well as the counters.
    PowerUpConfigs::LoadPowerUp();
    EXPECT_FALSE(PowerUpConfigs::Instance().configs[0].isUnlock);
    EXPECT_EQ(stored(), firstRun);
}

TEST_F(Track, WithoutItsCatalogueTheStoredTrackIsLeftAlone) {
    const std::string doc = R"({"current":1,"level":1,"expCurrent":20,"expOld":0,"datas":[{"id":0,"unlock":true,"value":10}]})";
    // One unknown type rejects the whole catalogue, not just its own entry.
    assets.write("Configs/PowerUpConfigs", R"({"configs": [{"type": "WARP"}]})");
    prefs().setString("POWERUP", doc);
    log::Capture lines;
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    EXPECT_TRUE(p.configs.empty());
    EXPECT_TRUE(lines.contains(log::Level::Error, "Configs/PowerUpConfigs"));
    // With no entries, awards and level-ups do nothing and save nothing, so the player's progress
    // is still there once the catalogue loads again. Callers must expect a null entry from
    // UpgradeLevel.
    p.UpgradePowerUp(500);
    EXPECT_EQ(p.UpgradeLevel(), nullptr);
    EXPECT_EQ(p.GetValuePowerUp(PowerUpType::DOUBLE_XP), 0);
    EXPECT_EQ(stored(), doc);
}
