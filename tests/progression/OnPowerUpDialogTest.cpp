// The power-up banner of the run end on the real game scene: its animation per kind, the
// continue 2 s after each trigger, exactly once, also when the manager reuses the screen.
#include "../gameplay/GameSceneFixture.h"
#include "framework/GUIManager.h"
#include "progression/OnPowerUpDialog.h"

namespace {

constexpr const char* kPath = "GUIs/Dialogs/PowerUp/OnPowerUpDialog";

struct OnPowerUpDialogTest : swtest::GameScene {
    int continues = 0;
    // The continue action keeps only the pointer, so the counter has to outlive any banner that
    // may still run it. Separate counters let a test tell which trigger's action ran.
    sw::OnPowerUpDialog* trigger(sw::PowerUpType type, int* counter) {
        return sw::GUIManager::Instance()->ShowDialog<sw::OnPowerUpDialog>(kPath, type, [counter] { ++*counter; });
    }
    static std::string playing(sw::OnPowerUpDialog* d) { return d->animation->skeletonData.path; }
};

TEST_F(OnPowerUpDialogTest, ATriggerSlidesItsAnimationInAndContinuesOnceAfterTwoSeconds) {
    sw::OnPowerUpDialog* d = trigger(sw::PowerUpType::SECOND_CHANCE, &continues);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->animation);
    EXPECT_EQ(playing(d), "Skeletal/SecondChanceTrigger");
    EXPECT_EQ(d->txtCaption->text, "SECOND CHANCE!") << "the catalogue's name of the kind";
    sw::SceneObject* anim = d->animation->gameObject();
    // The first frame has not run yet, so these are the starting values: scale 0 and a position
    // far to the left.
    EXPECT_EQ(anim->localScale().x, 0.0f);
    EXPECT_EQ(anim->localPosition().x, -1900.0f);
    seconds(0.6f);
    // After 0.6 s the slide from -1900 to -1325 and the growth from 0 to 1 have both finished.
    EXPECT_NEAR(anim->localPosition().x, -1325.0f, 0.01f);
    EXPECT_NEAR(anim->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(anim->localPosition().y, -50.0f, 1e-4f);
    // This brings the total to 1.9 s, just short of the 2 s wait; the next 0.15 s crosses it at
    // 2.05 s.
    seconds(1.3f);
    EXPECT_EQ(continues, 0) << "the banner stays 2 s";
    seconds(0.15f);
    EXPECT_EQ(continues, 1);
    seconds(0.3f);
    EXPECT_FALSE(d->gameObject()->activeSelf()) << "hidden after its shrink";
    // A further 3 s would let a repeating or second timer run the action again.
    seconds(3.0f);
    EXPECT_EQ(continues, 1);
}

TEST_F(OnPowerUpDialogTest, TheReusedScreenIsSeenAgainAndRunsEachContinueOnce) {
    sw::OnPowerUpDialog* first = trigger(sw::PowerUpType::SECOND_CHANCE, &continues);
    // At 2.5 s the first banner has continued and shrunk away, so the next trigger meets a hidden
    // screen.
    seconds(2.5f);
    ASSERT_EQ(continues, 1);
    ASSERT_FALSE(first->gameObject()->activeSelf());

    int extra = 0;
    sw::OnPowerUpDialog* again = trigger(sw::PowerUpType::EXTRA_CONTINUE, &extra);
    EXPECT_EQ(again, first) << "the manager reuses the clone";
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
    // The hide shrinks the panel, and a reused clone would stay invisible if the next show did not
    // restore its scale.
    EXPECT_EQ(again->panel->localScale().x, 1.0f) << "the panel is back at full size";
    EXPECT_EQ(playing(again), "Skeletal/ExtraContinueTrigger");
    EXPECT_EQ(again->txtCaption->text, "EXTRA CONTINUE!");
    seconds(1.9f);
    EXPECT_EQ(extra, 0);
    seconds(0.15f);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(continues, 1) << "the earlier action is not run again";
    // Runs past another full wait, so a timer left over from either trigger would show up in the
    // counters.
    seconds(2.5f);
    EXPECT_EQ(extra, 1);
}

TEST_F(OnPowerUpDialogTest, ASecondTriggerDuringTheBannerReplacesTheFirstAndContinuesOnce) {
    trigger(sw::PowerUpType::SECOND_CHANCE, &continues);
    seconds(1.0f);
    int second = 0;
    sw::OnPowerUpDialog* d = trigger(sw::PowerUpType::NONE, &second);
    EXPECT_EQ(playing(d), "Skeletal/SecondChanceTrigger") << "a kind without an entry keeps the held animation";
    // The animation has already run for 1 s under the first trigger, so a time of 0 means it was
    // started again.
    EXPECT_EQ(d->animation->time(), 0.0f) << "and plays it from the start";
    // This is 2.5 s after the first trigger but only 1.5 s after the second. The first timer would
    // have fired at 2 s, so it must have been cancelled when the second trigger came.
    seconds(1.5f);
    EXPECT_EQ(continues + second, 0) << "the wait starts again at the second trigger";
    // Now 2.1 s have passed since the second trigger, enough for its own wait.
    seconds(0.6f);
    EXPECT_EQ(continues, 0) << "a replaced action never runs";
    EXPECT_EQ(second, 1);
    seconds(2.0f);
    EXPECT_EQ(second, 1);
}

}  // namespace
