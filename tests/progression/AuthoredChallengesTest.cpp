// The authored challenges: the check passes, levels get harder and pay more, the first run stores them.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "progression/ChallengeConfigs.h"
#include "progression/ChallengeConfigsCheck.h"

using namespace sw;

// Runs on the shipped catalogue, not on test data, so an edit to the authored challenges can fail
// here without any code change.
TEST(AuthoredProgression, ChallengesGetHarderAndPayMoreLevelByLevel) {
    log::setQuiet(true);
    std::vector<std::string> errors;
    EXPECT_TRUE(checkChallengeConfigs("Configs/ChallengeConfigs", errors));
    for (auto& e : errors) ADD_FAILURE() << e;

    setPrefs(makeMemoryPrefs());
    // Unload makes the next Instance() load again, this time against the empty store set just
    // before; that load writes the first-run progress.
    ChallengeConfigs::Unload();
    ChallengeConfigs& all = ChallengeConfigs::Instance();
    ASSERT_GE(all.configs.size(), 4u);
    // The expected text is built alongside the loop. Two challenges would give
    // {"datas":[{"id":0,"current":0},{"id":1,"current":0}]}, so key order and the lack of spaces
    // matter too, and every authored challenge must start at 0.
    std::string firstRun = R"({"datas":[)";
    for (size_t i = 0; i < all.configs.size(); ++i) {
        const ChallengeConfig& c = all.configs[i];
        firstRun += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"current":0})";
        EXPECT_GE(c.challenges.size(), 3u) << c.name;
        EXPECT_LE(c.challenges.size(), 6u) << c.name;
        // Both start at 0 for each challenge, so the first level must already pay something and
        // need a knife. Later levels must strictly exceed the one before; equal values fail.
        int lastExp = 0, lastKnives = 0;
        for (const Challenge& level : c.challenges) {
            int knives = 0;
            for (const CircleData& stage : level.circles) knives += stage.totalKnife;
            EXPECT_GT(level.exp, lastExp) << c.name << " level " << level.index;
            EXPECT_GT(knives, lastKnives) << c.name << " level " << level.index;
            lastExp = level.exp;
            lastKnives = knives;
        }
    }
    EXPECT_EQ(prefs().getString("CHALLENGES"), firstRun + "]}");
    ChallengeConfigs::Unload();
}
