// The level-cleared screen on the real game scene: the cleared level is recorded at its show,
// next plays the following level (the last one again once all are cleared), home keeps the advance.
#include "../gameplay/GameSceneFixture.h"
#include "framework/GUIManager.h"
#include "progression/ChallengeConfigs.h"
#include "progression/EndChallengeDialog.h"

namespace {

struct EndChallengeDialogTest : swtest::GameScene {
    static sw::ChallengeConfig& first() { return sw::ChallengeConfigs::Instance().configs[0]; }
    // The data is untyped: the dialog accepts a pointer to a ChallengeConfig, and one test passes
    // a string to see other types ignored. Passing the config by value would be a different type
    // from the pointer used here.
    static sw::EndChallengeDialog* open(std::any data) {
        return sw::GUIManager::Instance()->ShowDialog<sw::EndChallengeDialog>("GUIs/Dialogs/Challenge/EndChallengeDialog", data);
    }
    // May be null when no game was joined, so tests assert on it before they look inside.
    static const sw::GameData* joined() { return sw::JoinGameHelper::Instance()->GetCircleData(); }
};

TEST_F(EndChallengeDialogTest, TheClearedLevelIsRecordedAndNextPlaysTheFollowingOne) {
    sw::ChallengeConfig& c = first();
    sw::EndChallengeDialog* d = open(&c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->challlengeText->text, c.name);
    // The title names the level just cleared, 1, while the same show raises progress to 1 and so
    // moves GetNoStage on to CHALLENGE 2.
    EXPECT_EQ(d->completedText->text, c.name + " 1");
    EXPECT_EQ(d->bg->sprite.path, c.winBg.path);
    EXPECT_EQ(d->icon->sprite.path, c.icon.path);
    EXPECT_EQ(c.current, 1);
    EXPECT_NE(sw::prefs().getString("CHALLENGES").find(R"({"id":0,"current":1})"), std::string::npos) << "saved at once";
    EXPECT_EQ(c.GetNoStage(), "CHALLENGE 2");

    int setUps = 0;
    // The connection must stay in a variable, since dropping it would end the listening before the
    // click.
    auto heard = sw::EndChallengeDialog::nextLevelChosen.connect([&] { ++setUps; });
    const int clicked = buttonClicks();
    d->OnNextChallenge();
    EXPECT_EQ(buttonClicks(), clicked + 1) << "NEXT clicks";
    ASSERT_NE(joined(), nullptr);
    EXPECT_EQ(sw::JoinGameHelper::Instance()->Mode, sw::GameMode::Challenge);
    // Comparing addresses proves that the second level of this very config plays, not merely a
    // level with equal contents.
    EXPECT_EQ(joined()->circles.front(), &c.challenges[1].circles.front()) << "the second level";
    EXPECT_EQ(setUps, 1);
}

TEST_F(EndChallengeDialogTest, OnceEveryLevelIsClearedNextPlaysTheLastAgain) {
    sw::ChallengeConfig& c = first();
    // With n levels, progress starts at n - 1, so the last level is the one being cleared. The
    // show raises progress to n, an index past the end, and next must fall back to the last level.
    c.current = int(c.challenges.size()) - 1;
    sw::EndChallengeDialog* d = open(&c);
    EXPECT_EQ(d->completedText->text, c.name + " " + std::to_string(c.challenges.size()));
    EXPECT_EQ(c.current, int(c.challenges.size()));
    d->OnNextChallenge();
    ASSERT_NE(joined(), nullptr);
    EXPECT_EQ(joined()->circles.front(), &c.challenges.back().circles.front());
}

TEST_F(EndChallengeDialogTest, HomeKeepsTheAdvanceAndOtherDataChangesNothing) {
    sw::ChallengeConfig& c = first();
    const int clicked = buttonClicks();
    open(&c)->OnMenu();
    // The baseline is taken before the dialog opens, so exactly one click may be counted for the
    // show and the button together.
    EXPECT_EQ(buttonClicks(), clicked + 1) << "HOME clicks";
    EXPECT_EQ(c.current, 1) << "leaving does not undo the advance";
    frames(1);
    EXPECT_EQ(sw::world().find("GeneralFunction"), nullptr) << "the home scene's own copy takes over";

    // Opens the dialog after a successful show, so a config kept from that earlier use would be
    // noticed: it must be null, and progress must stay at 1.
    sw::EndChallengeDialog* d = open(std::string("not a challenge"));
    EXPECT_EQ(d->config, nullptr);
    EXPECT_EQ(c.current, 1);
    // The mode is compared with its value just before the click, so the test does not depend on
    // which mode the earlier steps left behind.
    const sw::GameMode before = sw::JoinGameHelper::Instance()->Mode;
    int setUps = 0;
    auto heard = sw::EndChallengeDialog::nextLevelChosen.connect([&] { ++setUps; });
    d->OnNextChallenge();
    EXPECT_EQ(setUps, 0) << "next does nothing without a challenge";
    EXPECT_EQ(sw::JoinGameHelper::Instance()->Mode, before);
}

}  // namespace
