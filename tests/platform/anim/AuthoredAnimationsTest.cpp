// The game's own controllers and skeletal animations: what the screens rely on is there and loads.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Assets.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// The base set-up runs first, then the asset root is pointed at the shipped assets and the cache
// emptied, so that what loads here comes from the game's own data and not from something kept
// under an earlier root.
struct Authored : animtest::AnimTest {
    void SetUp() override {
        AnimTest::SetUp();
        assets::setRoot(SPINWOOD_ASSET_DIR);
        assets::clearCache();
    }
};

}  // namespace

TEST_F(Authored, ControllersHaveTheStatesAndParametersTheGameUses) {
    struct Case {
        const char* path;
        std::vector<const char*> states;
    } cases[] = {
        {"Animators/Thrower", {"Idle", "Move"}},
        {"Animators/Fire", {"IdleFire", "FF"}},
        {"Animators/ScreenFader", {"ScreenFader_Out"}},
        {"Animators/Toast", {}},
    };
    // Toast lists no states, so for it the check is that the controller loads. The pointer is
    // asserted because the next line reads through it; a state counts as found in layer 0 when its
    // index is 0 or more.
    for (const Case& c : cases) {
        const anim::ControllerData* data = anim::loadController(c.path);
        ASSERT_NE(data, nullptr) << c.path;
        for (const char* s : c.states) EXPECT_GE(data->layers[0].find(s), 0) << c.path << " lacks " << s;
    }
}

TEST_F(Authored, FaderCoversOnFadeOutAndClearsOnFadeIn) {
    SceneObject* o = world().create("ScreenFader");
    auto* cover = o->addComponent<animtest::FakeSprite>();
    cover->opacity = 0;
    auto* a = o->addComponent<Animator>();
    a->controller = ControllerRef{"Animators/ScreenFader"};
    // No trigger is set yet: this step shows that the controller's starting state leaves the
    // screen clear.
    a->advance(0.1f);
    EXPECT_FLOAT_EQ(cover->opacity, 0.0f);
    a->setTrigger("fade_out");
    for (int i = 0; i < 30; ++i) a->advance(1.0f / 60);  // 0.5 s, more than the 0.37 s fade
    EXPECT_TRUE(a->getCurrentAnimatorStateInfo(0).isName("ScreenFader_Out"));
    EXPECT_FLOAT_EQ(cover->opacity, 1.0f);
    a->setTrigger("fade_in");
    for (int i = 0; i < 30; ++i) a->advance(1.0f / 60);
    // The state left behind is what is checked here, not the name of the one that follows; the
    // opacity below tells whether the cover is gone.
    EXPECT_FALSE(a->getCurrentAnimatorStateInfo(0).isName("ScreenFader_Out"));
    EXPECT_FLOAT_EQ(cover->opacity, 0.0f);
}

TEST_F(Authored, ToastSlidesInOnShowAndOutWhenItEnds) {
    SceneObject* o = world().create("Toast");
    // 400 is the object's own place, and the controller is expected to bring it back there, so the
    // height must be set before the first step poses it.
    o->setLocalPosition({0, 400, 0});
    auto* a = o->addComponent<Animator>();
    a->controller = ControllerRef{"Animators/Toast"};
    a->advance(0.01f);
    // The hidden height is read back, not written down as a number, so the slide distance can be
    // changed in the asset without touching this test.
    float hidden = o->localPosition().y;
    EXPECT_NE(hidden, 400.0f) << "off its place while hidden";
    a->setBool("show", true);
    // 60 steps of 1/60 s give the slide-in a full second to settle.
    for (int i = 0; i < 60; ++i) a->advance(1.0f / 60);
    EXPECT_NEAR(o->localPosition().y, 400.0f, 0.01f) << "in place once shown";
    a->setBool("show", false);
    // 66 steps make 1.1 s, which leaves a tenth of a second beyond the slide.
    for (int i = 0; i < 66; ++i) a->advance(1.0f / 60);  // the 1.0 s slide-out
    EXPECT_NEAR(o->localPosition().y, hidden, 0.01f);
}
TEST_F(Authored, SkeletalAnimationsOfTheScreensLoadAndComplete) {
    const char* paths[] = {"Skeletal/BossFightIntro", "Skeletal/BossDefeated", "Skeletal/DoubleXp",
                           "Skeletal/SecondChanceReview", "Skeletal/SecondChanceTrigger",
                           "Skeletal/ExtraContinueReview", "Skeletal/ExtraContinueTrigger",
                           "Skeletal/GiftAppleReview", "Skeletal/GiftAppleTrigger",
                           "Skeletal/GoldenAppleReview", "Skeletal/GoldenAppleTrigger",
                           "Skeletal/VideoAppleReview", "Skeletal/VideoAppleTrigger",
                           "Skeletal/DoubleXpReview", "Skeletal/DoubleXpTrigger"};
    for (const char* p : paths) {
        const anim::SkeletonData* data = anim::loadSkeleton(p);
        ASSERT_NE(data, nullptr) << p;
        // Both bounds are exclusive: a length of exactly 0.3 s or 4.0 s fails.
        EXPECT_GT(data->length, 0.3f) << p;
        EXPECT_LT(data->length, 4.0f) << p;
        for (const anim::PartSetup& part : data->parts) {
            // A part may have no picture, for instance to carry other parts. Where one is named it
            // is looked up separately, since a skeleton that loads does not show that its sprites
            // exist.
            if (!part.sprite.empty()) {
                EXPECT_TRUE(assets::exists(part.sprite)) << p << ": " << part.sprite;
            }
        }
    }
}
