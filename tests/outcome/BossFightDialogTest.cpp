// The boss intro placed in the real game scene: the caption scales in, the screen switches
// itself off when its animation has played, and again after every later show.
#include "../gameplay/GameSceneFixture.h"
#include "outcome/BossFightDialog.h"

namespace {

struct BossFightDialogTest : swtest::GameScene {};

TEST_F(BossFightDialogTest, TheIntroPlaysItsCaptionAndRemovesItselfAtEveryShow) {
    auto* intro = sw::world().findObjectOfType<sw::BossFightDialog>(true);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->gameObject()->activeSelf()) << "placed off";
    int called = 0;
    for (int show = 0; show < 2; ++show) {
        intro->ShowDialog({}, [&] { ++called; });
        EXPECT_TRUE(intro->gameObject()->activeInHierarchy());
        EXPECT_EQ(intro->txtFight->localScale().x, 0.0f);
        EXPECT_EQ(intro->skeleton->time(), 0.0f) << "from the beginning";
        seconds(0.35f);
        EXPECT_NEAR(intro->txtFight->localScale().x, 1.0f, 1e-4f);
        seconds(intro->skeleton->duration() - 0.45f);
        EXPECT_TRUE(intro->gameObject()->activeSelf()) << "show " << show;
        seconds(0.2f);
        EXPECT_FALSE(intro->gameObject()->activeSelf()) << "off when the animation completes, show " << show;
    }
    EXPECT_EQ(called, 0) << "the intro never runs its callback";
}

}  // namespace
