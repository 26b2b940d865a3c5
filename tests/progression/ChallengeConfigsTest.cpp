/*
 * Exercises the challenge catalogue with a small document in place of the authored one. Loading
 * merges two sources: the catalogue gives ids, levels and starting progress, and the stored
 * CHALLENGES text overrides the progress by position. The instance is shared, so tests call Unload
 * and then Instance to imitate a restart of the game; stored text has to be set between the two to
 * be seen. The later tests cover damaged stored text and the step from a chosen challenge to the
 * game, including the hiding of the list screens.
 */
#include "progression/ChallengeConfigs.h"

#include <gtest/gtest.h>

#include "../collection/TempAssets.h"
#include "progression/ChallengeDialog.h"
#include "progression/JoinGameHelper.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"

using namespace sw;

namespace {

// Three challenges of two levels each; the third is authored one level in.
const char* kChallenges = R"({"configs": [
  {"id": 0, "name": "Timber Trail", "challenges": [{"index": 1, "exp": 40, "circles": [{"totalKnife": 5}]}, {"index": 2, "exp": 60, "circles": [{"totalKnife": 7}]}]},
  {"id": 1, "name": "Apple Orchard", "challenges": [{"index": 1, "exp": 40, "circles": [{"totalKnife": 6}]}, {"index": 2, "exp": 60, "circles": [{"totalKnife": 8}]}]},
  {"id": 2, "name": "Reverse Spin", "current": 1, "challenges": [{"index": 1, "exp": 50, "circles": [{"totalKnife": 6}]}, {"index": 2, "exp": 70, "circles": [{"totalKnife": 9}]}]}
]})";
const char* kFirstRun = R"({"datas":[{"id":0,"current":0},{"id":1,"current":0},{"id":2,"current":1}]})";

std::string stored() { return prefs().getString("CHALLENGES"); }
// Calls Instance(), so after an Unload this is also what triggers the load. Tests rely on that and
// read the stored text only afterwards.
std::vector<int> progress() {
    std::vector<int> out;
    for (auto& c : ChallengeConfigs::Instance().configs) out.push_back(c.current);
    return out;
}

// Any instance left by an earlier test is unloaded before the small catalogue is written, so the
// first Instance() call in a test reads that catalogue. Unloading again at the end keeps it from
// reaching other tests.
struct Challenges : ::testing::Test {
    swtest::TempAssets assets;
    void SetUp() override {
        log::setQuiet(true);
        engine::reset();
        ChallengeConfigs::Unload();
        assets.write("Configs/ChallengeConfigs", kChallenges);
    }
    void TearDown() override {
        ChallengeConfigs::Unload();
        engine::reset();
    }
};

}  // namespace

TEST_F(Challenges, FirstLaunchStoresTheAuthoredProgress) {
    ChallengeConfigs& c = ChallengeConfigs::Instance();
    // Nothing was saved explicitly: the load itself writes the progress when the key is missing.
    EXPECT_EQ(stored(), kFirstRun);
    // The label counts from 1 and names the level to play next, so progress 0 reads CHALLENGE 1
    // and the third challenge, authored at 1, reads CHALLENGE 2.
    EXPECT_EQ(c.configs[0].GetNoStage(), "CHALLENGE 1");
    EXPECT_EQ(c.configs[2].GetNoStage(), "CHALLENGE 2");
}

TEST_F(Challenges, ClearedLevelsAreSavedForTheirChallengeOnly) {
    ChallengeConfigs& c = ChallengeConfigs::Instance();
    for (int i = 0; i < 2; ++i) {
        // Progress is a plain field that callers raise themselves; nothing reaches the store until
        // SaveChallenges runs.
        c.configs[1].current += 1;
        ChallengeConfigs::SaveChallenges();
    }
    EXPECT_EQ(c.configs[1].GetNoStage(), "CHALLENGE 3");
    EXPECT_EQ(stored(), R"({"datas":[{"id":0,"current":0},{"id":1,"current":2},{"id":2,"current":1}]})");
    // Past its last level a challenge keeps counting; its level in play stays the last.
    c.configs[1].current = 5;
    // With two levels the valid indexes are 0 and 1, so progress 5 is held at index 1 instead of
    // reading past the end.
    EXPECT_EQ(c.configs[1].levelInPlay(), &c.configs[1].challenges[1]);
    ChallengeConfigs::Unload();
    EXPECT_EQ(progress(), (std::vector<int>{0, 2, 1})) << "only saved progress survives";
}

TEST_F(Challenges, ClearThenRestartReturnsToTheAuthoredProgress) {
    ChallengeConfigs& c = ChallengeConfigs::Instance();
    c.configs[0].current = 4;
    ChallengeConfigs::SaveChallenges();
    // Clear removes the stored key only. A SaveChallenges before the restart would write the 4
    // still held in memory back again.
    c.Clear();
    EXPECT_FALSE(prefs().hasKey("CHALLENGES"));
    EXPECT_EQ(c.configs[0].current, 4) << "memory keeps its progress";
    ChallengeConfigs::Unload();
    // This call has to come before the check of the stored text, because it performs the load that
    // writes the key again.
    EXPECT_EQ(progress(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(stored(), kFirstRun);
}

TEST_F(Challenges, StoredListsOfOtherLengthsKeepWhatTheyHold) {
    // Each case gives a stored document, the progress expected after loading it, the text expected
    // after saving it again, and a part of the warning, if one is expected.
    struct Case {
        const char* name;
        const char* doc;
        std::vector<int> progress;
        const char* saved;
        const char* warning;
    } cases[] = {
        {"shorter: challenges added later start from their authored values", R"({"datas":[{"id":0,"current":3}]})",
         {3, 0, 1}, R"({"datas":[{"id":0,"current":3},{"id":1,"current":0},{"id":2,"current":1}]})", ""},
        {"longer: elements past the catalogue are kept", R"({"datas":[{"id":0,"current":1},{"id":1,"current":2},{"id":2,"current":0},{"id":3,"current":9}]})",
         {1, 2, 0}, R"({"datas":[{"id":0,"current":1},{"id":1,"current":2},{"id":2,"current":0},{"id":3,"current":9}]})", ""},
        {"an id off its position keeps the catalogue's id", R"({"datas":[{"id":0,"current":1},{"id":7,"current":2}]})",
         {1, 2, 1}, R"({"datas":[{"id":0,"current":1},{"id":1,"current":2},{"id":2,"current":1}]})", "element 1 has id 7"},
        {"negative progress counts as none", R"({"datas":[{"id":0,"current":-4}]})",
         {0, 0, 1}, kFirstRun, "current -4"},
    };
    for (auto& k : cases) {
        // The order matters: unload, store the document, start capturing, then load through
        // progress(). A capture opened later would miss the warnings of the load.
        ChallengeConfigs::Unload();
        prefs().setString("CHALLENGES", k.doc);
        log::Capture lines;
        EXPECT_EQ(progress(), k.progress) << k.name;
        ChallengeConfigs::SaveChallenges();
        // Saving shows what the progress list cannot: the fourth element of the longer document
        // has no challenge to show it, yet must come back unchanged.
        EXPECT_EQ(stored(), k.saved) << k.name;
        // A case without an expected warning must load and save without logging anything, so lists
        // of another length count as normal and not as damage.
        if (*k.warning) {
            EXPECT_TRUE(lines.contains(log::Level::Warning, k.warning)) << k.name;
        } else {
            EXPECT_TRUE(lines.lines().empty()) << k.name;
        }
    }
}

TEST_F(Challenges, AnUnreadableDocumentIsLoggedWholeAndGivesTheFirstRunState) {
    // Four ways to be unreadable: JSON cut short, an id of the wrong type, an object without the
    // expected list, and valid JSON that is not an object.
    for (const char* text : {R"({"datas":[{"id":0,"current":2},)", R"({"datas":[{"id":"zero","current":2}]})", R"({"progress":[]})", "null"}) {
        ChallengeConfigs::Unload();
        prefs().setString("CHALLENGES", text);
        log::Capture lines;
        // The first two texts hold a progress of 2 for challenge 0, but the result is 0: a
        // document that fails is dropped whole, not applied up to the error.
        EXPECT_EQ(progress(), (std::vector<int>{0, 0, 1})) << text;
        EXPECT_EQ(stored(), kFirstRun) << text;
        // The load has just replaced the stored text with the first-run state, so the log is where
        // the old progress can still be read.
        EXPECT_TRUE(lines.contains(log::Level::Error, std::string("Stored text: ") + text)) << text;
    }
}

// A list screen that records its hide step.
struct ListScreen : ChallengeDialog {
    int hides = 0;
    // Replaces the inherited hide step, so it has to deactivate the object itself; the test checks
    // that state as well as the count.
    void OnHideDialog() override {
        ++hides;
        gameObject()->setActive(false);
    }
};

TEST_F(Challenges, JoiningStartsTheLevelInPlayAndHidesBothListScreens) {
    ChallengeConfigs& c = ChallengeConfigs::Instance();
    // Ids equal positions in this catalogue, so 2 is the last valid one and 3 gives null.
    EXPECT_EQ(c.GetChallengeConfig(2), &c.configs[2]);
    EXPECT_EQ(c.GetChallengeConfig(3), nullptr);

    SceneObject* loaded = world().create("ChallengeDialog(Clone)");
    ListScreen* screen = loaded->addComponent<ListScreen>();
    // This object has no dialog component, so it can be found only by its name. EndChallengeDialog
    // contains the same word and must stay active, which rules out matching on a part of the name.
    SceneObject* placed = world().create("ChallengeDialog");
    SceneObject* other = world().create("EndChallengeDialog");
    c.JoinChallenge(2);
    EXPECT_EQ(c.challengeSelected, &c.configs[2]);
    JoinGameHelper* join = JoinGameHelper::Instance();
    EXPECT_EQ(join->Mode, GameMode::Challenge);
    ASSERT_TRUE(join->GameData);
    EXPECT_EQ(join->GameData->config, &c.configs[2]);
    ASSERT_EQ(join->GameData->circles.size(), 1u);
    // The address is compared, not the contents: the game data points into the catalogue, so it
    // must not be used after the catalogue is unloaded.
    EXPECT_EQ(join->GameData->circles[0], &c.configs[2].challenges[1].circles[0]) << "one level cleared: the second level plays";
    EXPECT_EQ(screen->hides, 1);
    EXPECT_FALSE(loaded->activeSelf());
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_TRUE(other->activeSelf());

    // An unknown id must leave the earlier selection and the earlier game data in place, not clear
    // them.
    c.JoinChallenge(7);
    EXPECT_EQ(c.challengeSelected, &c.configs[2]) << "an id the catalogue lacks selects nothing";
    EXPECT_EQ(join->GameData->config, &c.configs[2]) << "and starts nothing";
    c.OnHideChallengeDialog();  // nothing open: nothing to find
    EXPECT_EQ(screen->hides, 1);
}
