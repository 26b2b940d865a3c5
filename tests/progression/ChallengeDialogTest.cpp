// The challenge list on the real scenes: the list placed in the home screen and the one opened by
// path show the same rows, a list shown twice holds one row per challenge with the closing note
// last, and joining a challenge hides both.
#include "../gameplay/GameSceneFixture.h"
#include "framework/GUIManager.h"
#include "progression/ChallengeDialog.h"

namespace {

// Holds copies of what a row shows, so the rows of two separate lists can be compared by value
// with the defaulted operator; comparing the item pointers would always differ.
struct Row {
    std::string title, stage, bg, icon;
    int id;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(sw::ChallengeDialog* d) {
    std::vector<Row> rows;
    for (auto& r : d->challenges)
        rows.push_back({r->txtTitle->text, r->txtStage->text, r->bg->sprite.path, r->icon->sprite.path, r->id});
    return rows;
}

// Loads the real home scene and runs two frames before a test looks for the list. ASSERT_TRUE in
// SetUp stops the test if the scene does not load.
struct ChallengeDialogTest : ::testing::Test {
    void SetUp() override {
        swtest::freshGame(1);
        ASSERT_TRUE(sw::scenes::loadNow("HomeScene"));
        swtest::GameScene::frames(2);
    }
    void TearDown() override {
        sw::engine::reset();
        sw::setPrefs(sw::makeMemoryPrefs());
    }
    // The home list is inactive at first, so the search has to include inactive objects. The exact
    // name then picks it out from other lists of the same type, such as the one opened by path.
    static sw::ChallengeDialog* placed() {
        std::vector<sw::ChallengeDialog*> lists;
        sw::world().findObjectsOfType(lists, true);
        for (auto* d : lists)
            if (d->gameObject()->name == "ChallengeDialog") return d;
        return nullptr;
    }
    static sw::ChallengeDialog* byPath() {
        return sw::GUIManager::Instance()->ShowDialog<sw::ChallengeDialog>("GUIs/Dialogs/Challenge/ChallengeDialog");
    }
    // Skips children that are being removed, since rows from an earlier show can still hang on the
    // panel, and children without a ChallengeItem, such as the closing note.
    static int liveRows(sw::ChallengeDialog* d) {
        int n = 0;
        for (sw::SceneObject* c : d->panelChallenge->children()) n += !c->isBeingRemoved() && c->getComponent<sw::ChallengeItem>();
        return n;
    }
    // Needs at least one child in the panel, because the index is the child count minus one.
    static bool lastIsItemLast(sw::ChallengeDialog* d) {
        sw::SceneObject* list = d->panelChallenge.get();
        return list->child(list->childCount() - 1) == d->ItemLast.get();
    }
};

TEST_F(ChallengeDialogTest, TheHomeListAndTheListByPathAgree) {
    sw::ChallengeDialog* home = placed();
    ASSERT_NE(home, nullptr) << "the home screen places its own list";
    EXPECT_FALSE(home->gameObject()->activeSelf());
    // Progress is changed before either list is shown, since rows take their text at the show.
    // Progress 2 then reads CHALLENGE 3 in both.
    sw::ChallengeConfigs::Instance().configs[1].current = 2;
    home->ShowDialog({}, nullptr);
    sw::ChallengeDialog* loaded = byPath();
    ASSERT_NE(loaded, nullptr);
    // Two distinct dialogs are needed here: if the manager handed back the placed one, comparing
    // its rows with themselves would prove nothing.
    ASSERT_NE(loaded, home);
    EXPECT_EQ(rowsOf(home), rowsOf(loaded));
    const auto& configs = sw::ChallengeConfigs::Instance().configs;
    ASSERT_EQ(home->challenges.size(), configs.size());
    EXPECT_EQ(rowsOf(home)[0].stage, "CHALLENGE 1") << "no level cleared yet";
    EXPECT_EQ(rowsOf(home)[1].stage, "CHALLENGE 3") << "two levels cleared";
    EXPECT_EQ(rowsOf(home)[0].icon, configs[0].icon.path);
    EXPECT_EQ(rowsOf(home)[0].bg, configs[0].bg.path);
    EXPECT_TRUE(lastIsItemLast(home));
    EXPECT_TRUE(lastIsItemLast(loaded));

    sw::ChallengeConfigs::Instance().JoinChallenge(0);
    EXPECT_FALSE(home->gameObject()->activeSelf()) << "joining hides both lists";
    EXPECT_FALSE(loaded->gameObject()->activeSelf());
}

TEST_F(ChallengeDialogTest, AListShownTwiceHoldsOneRowPerChallengeAndTheNoteLast) {
    sw::ChallengeDialog* d = byPath();
    // A frame runs after each show so that work left pending by it is done before the next show or
    // the count.
    swtest::GameScene::frames(1);
    byPath();
    swtest::GameScene::frames(1);
    const size_t n = sw::ChallengeConfigs::Instance().configs.size();
    // Showing must rebuild the list, not add to it: with n challenges a second show that only
    // appended would leave 2n entries.
    EXPECT_EQ(d->challenges.size(), n);
    EXPECT_EQ(liveRows(d), int(n));
    EXPECT_TRUE(lastIsItemLast(d));
    // Rows take the sibling positions 0 to n - 1 in catalogue order, which leaves the place after
    // them to the note.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(d->challenges[i]->gameObject()->siblingIndex(), int(i));
}

}  // namespace
