// The skeletal animation player: parts and their pose, the complete event, restarts, loops and
// data changes.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"

using namespace sw;
using animtest::FakeSprite;

namespace {

// No length is given, so the duration comes from the last key, at 1.0 s. The star hangs under the
// ribbon and starts inactive and transparent. Both parts have a rotation track, with different end
// values (180 and -90), so that a mix-up between their channels would show.
const char* kBanner = R"({
  "parts": [
    {"name": "ribbon", "sprite": "Sprites/ribbon", "size": [400, 100], "position": [0, 50], "scale": 0.5},
    {"name": "star", "parent": "ribbon", "sprite": "Sprites/star", "alpha": 0, "active": false}
  ],
  "tracks": [
    {"target": "ribbon", "property": "scale", "keys": [[0, 0.5], [0.5, 1, "outBack"]]},
    {"target": "star", "property": "active", "keys": [[0, false], [0.4, true]]},
    {"target": "star", "property": "alpha", "keys": [[0.4, 0], [0.8, 1]]},
    {"target": "star", "property": "rotation", "keys": [[0, 0], [1.0, 180]]},
    {"target": "ribbon", "property": "rotation", "keys": [[0, 0], [1.0, -90]]}
  ]})";

// Each test starts with a player that already holds the Banner parts at their first frame, with
// one handler that counts the complete events. Short has no tracks, so its explicit length is what
// ends it.
struct Skeleton : animtest::AnimTest {
    SceneObject* holder = nullptr;
    SkeletonAnimation* player = nullptr;
    int completes = 0;

    void SetUp() override {
        AnimTest::SetUp();
        put("Skeletal/Banner", kBanner);
        put("Skeletal/Short", R"({"length": 0.3, "parts": [{"name": "dot", "sprite": "Sprites/dot"}]})");
        holder = world().create("Holder");
        player = holder->addComponent<SkeletonAnimation>();
        // Component and sorting order are set before the data, because the parts exist as soon as
        // setSkeletonData returns and take both values when they are built.
        player->partComponent = "FakeSprite";
        player->sortingOrder = 10;
        player->setSkeletonData(AnimRef{"Skeletal/Banner"});
        player->addCompleteHandler([this] { ++completes; });
    }
};

}  // namespace

TEST_F(Skeleton, BuildsThePartsInTheirHierarchyWithTheirSetUp) {
    SceneObject* ribbon = player->part("ribbon");
    SceneObject* star = player->part("star");
    ASSERT_TRUE(ribbon && star);
    EXPECT_EQ(ribbon->parent(), holder);
    EXPECT_EQ(star->parent(), ribbon);
    EXPECT_EQ(ribbon->localPosition(), Vec3(0, 50, 0));
    EXPECT_FALSE(star->activeSelf());
    auto* rs = ribbon->getComponent<FakeSprite>();
    auto* ss = star->getComponent<FakeSprite>();
    ASSERT_TRUE(rs && ss);
    EXPECT_EQ(rs->picture.path, "Sprites/ribbon");
    EXPECT_EQ(rs->size, Vec2(400, 100));
    // The first part gets the player's own sorting order, 10, and the next one 11.
    EXPECT_EQ(rs->order, 10);
    EXPECT_EQ(ss->order, 11) << "later parts draw on top";
    EXPECT_FLOAT_EQ(ss->opacity, 0.0f);
    EXPECT_FLOAT_EQ(player->duration(), 1.0f);
}

TEST_F(Skeleton, KeysDriveThePartsOverTime) {
    player->advance(0.5f);
    // 0.5 s is the ribbon's last scale key, so the overshoot of outBack is over and the scale is
    // exactly 1. The star became active at 0.4 s.
    EXPECT_NEAR(player->part("ribbon")->localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(player->part("star")->activeSelf());
    player->advance(0.1f);
    // At 0.6 s the alpha is (0.6 - 0.4) / (0.8 - 0.4) = 0.5. The rotations are 0.6 of their full
    // turn: 108 of 180 degrees, and -54 of -90.
    EXPECT_NEAR(player->part("star")->getComponent<FakeSprite>()->opacity, 0.5f, 1e-3f);
    EXPECT_NEAR(player->part("star")->localRotation(), 108.0f, 0.01f);
    EXPECT_NEAR(player->part("ribbon")->localRotation(), -54.0f, 0.01f) << "each part has its own channels";
}

TEST_F(Skeleton, CompleteFiresOncePerPlayAndAgainAfterRestart) {
    player->advance(0.6f);
    EXPECT_EQ(completes, 0);
    // The second step goes from 0.6 s to 1.2 s, past the end at 1.0 s, so the event has to fire
    // although no step lands on the end itself.
    player->advance(0.6f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(player->isComplete());
    player->advance(5.0f);
    EXPECT_EQ(completes, 1) << "a finished animation holds its end quietly";
    EXPECT_NEAR(player->part("star")->localRotation(), 180.0f, 1e-3f);

    // initialize puts the pose back at once, without a step, and arms the event again without
    // firing it.
    player->initialize();
    EXPECT_FALSE(player->isComplete());
    EXPECT_NEAR(player->part("star")->localRotation(), 0.0f, 1e-3f) << "back to the first frame";
    EXPECT_FALSE(player->part("star")->activeSelf());
    // A step that lands exactly on the duration counts as reaching the end.
    player->advance(1.0f);
    EXPECT_EQ(completes, 2);
}

TEST_F(Skeleton, HandlersCanBeRemovedEvenWhileTheEventFires) {
    int second = 0;
    int id = 0;
    // The lambda captures id by reference because the value is assigned only after
    // addCompleteHandler returns. It then removes itself from inside the event, which the player
    // must bear while it is still going through its handlers.
    id = player->addCompleteHandler([&] {
        ++second;
        player->removeCompleteHandler(id);
    });
    int third = 0;
    int gone = player->addCompleteHandler([&] { ++third; });
    player->removeCompleteHandler(gone);
    player->advance(2.0f);
    player->restart();
    player->advance(2.0f);
    // Two plays end: the fixture's handler sees both, the one that removed itself sees the first,
    // and the one removed beforehand sees neither.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 0);
}

TEST_F(Skeleton, LoopingFiresAtEveryLoopEnd) {
    player->loop = true;
    player->advance(0.9f);
    player->advance(0.2f);  // 1.1 s: one loop done
    EXPECT_EQ(completes, 1);
    // 1.1 s is 0.1 s into the second loop: 0.1 x 180 = 18 degrees. The time past the end is
    // carried over, not dropped.
    EXPECT_NEAR(player->part("star")->localRotation(), 18.0f, 0.01f);
    // This single step goes from 1.1 s to 3.1 s and crosses two loop ends, at 2.0 and 3.0 s; each
    // one fires, which brings the count from 1 to 3.
    player->advance(2.0f);
    EXPECT_EQ(completes, 3);
}

TEST_F(Skeleton, NewDataRebuildsThePartsOnTheNextFrame) {
    ObjRef oldRibbon(player->part("ribbon"));
    // The field is assigned directly, not through setSkeletonData, so the change is noticed when
    // the engine runs a frame. The reference taken above tells whether the old part is gone after
    // that.
    player->skeletonData = AnimRef{"Skeletal/Short"};
    engine::frame(1.0f / 60);
    EXPECT_EQ(player->part("ribbon"), nullptr);
    ASSERT_NE(player->part("dot"), nullptr);
    EXPECT_FALSE(oldRibbon) << "the old parts are removed";
    EXPECT_FLOAT_EQ(player->duration(), 0.3f);
    // 30 frames are 0.5 s, enough for the 0.3 s length to run out once.
    for (int i = 0; i < 30; ++i) engine::frame(1.0f / 60);
    EXPECT_EQ(completes, 1) << "handlers stay across data changes";
}

TEST_F(Skeleton, BadDataIsReportedOnceAndPlaysNothing) {
    const animtest::BadDoc cases[] = {
        {R"({"parts": []})", "parts: expected a non-empty list"},
        {R"({"parts": [{"name": "a"}, {"name": "a"}]})", "parts[1].name: \"a\" twice"},
        {R"({"parts": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parts[0].parent: not the name of an earlier part"},
        {R"({"parts": [{"name": "a", "alpha": 2}]})", "parts[0].alpha: expected 0 to 1"},
        {R"({"parts": [{"name": "a"}], "tracks": [{"target": "b", "property": "alpha", "keys": [[0, 1]]}]})",
         "tracks: target \"b\" is not a part"},
        {R"({"parts": [{"name": "a", "colour": "red"}]})", "parts[0].colour: unknown field"},
    };
    // The parser is checked on its own first; below, the last part shows how the player behaves
    // when its data fails to parse.
    animtest::expectParseErrors(anim::parseSkeleton, cases);
    log::Capture log;
    put("Skeletal/Broken", R"({"parts": [{"name": "a", "alpha": 2}]})");
    player->setSkeletonData(AnimRef{"Skeletal/Broken"});
    // Stepping and restarting must neither report the fault again nor complete an animation that
    // has no data.
    player->advance(1.0f);
    player->restart();
    EXPECT_EQ(log.count("Skeletal/Broken.json: parts[0].alpha"), 1);
    EXPECT_EQ(player->part("a"), nullptr);
    EXPECT_EQ(completes, 0);
}

TEST_F(Skeleton, UnknownPartComponentWarnsOnce) {
    log::Capture log;
    SceneObject* o = world().create("Plain");
    auto* p = o->addComponent<SkeletonAnimation>();
    p->partComponent = "NoSuchSprite";
    // Banner and Short together build three parts without a usable component, yet one warning is
    // expected, not one for each part or each change of data.
    p->setSkeletonData(AnimRef{"Skeletal/Banner"});
    p->setSkeletonData(AnimRef{"Skeletal/Short"});
    EXPECT_EQ(log.count("no component \"NoSuchSprite\""), 1);
    EXPECT_NE(p->part("dot"), nullptr) << "parts still move, unseen";
}

TEST_F(Skeleton, SpriteComponentsWithoutTheInterfaceAreSetThroughTheirFields) {
    put("Sprites/dot", R"({"size": [10, 10], "shapes": []})");
    put("Sprites/ring", R"({"size": [10, 10], "shapes": []})");
    // The part's size, 30 x 20, differs from the sprite's own 10 x 10, so the check below shows
    // which one reaches the component. The second sprite key sits at 0.5 s, and the 0.6 s step
    // passes it.
    put("Skeletal/Dots", R"({"parts": [{"name": "dot", "sprite": "Sprites/dot", "size": [30, 20]}],
      "tracks": [{"target": "dot", "property": "sprite", "keys": [[0, "Sprites/dot"], [0.5, "Sprites/ring"]]}]})");
    SceneObject* o = world().create("Fields");
    auto* p = o->addComponent<SkeletonAnimation>();
    p->partComponent = "FieldSprite";
    p->sortingOrder = 4;
    p->setSkeletonData(AnimRef{"Skeletal/Dots"});
    auto* s = p->part("dot")->getComponent<animtest::FieldSprite>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite.path, "Sprites/dot");
    EXPECT_EQ(s->size, Vec2(30, 20));
    EXPECT_EQ(s->sortingOrder, 4);
    p->advance(0.6f);
    EXPECT_EQ(s->sprite.path, "Sprites/ring");
}

TEST_F(Skeleton, PartsUnderACanvasGetALayoutRectangleAndLetTapsThrough) {
    put("Sprites/dot", R"({"size": [10, 10], "layers": []})");
    put("Skeletal/Ui", R"({"parts": [{"name": "dot", "sprite": "Sprites/dot", "size": [120, 80], "position": [30, -40]}]})");
    SceneObject* o = world().create("Dialog");
    auto* p = o->addComponent<SkeletonAnimation>();
    // Both names are set before the data, as the parts are built from them: the layout component
    // takes the part's size, and the image takes its sprite.
    p->partComponent = "Image";
    p->partLayout = "RectTransform";
    p->setSkeletonData(AnimRef{"Skeletal/Ui"});
    SceneObject* dot = p->part("dot");
    ASSERT_NE(dot, nullptr);
    auto* rect = dot->getComponent<ui::RectTransform>();
    auto* image = dot->getComponent<ui::Image>();
    ASSERT_TRUE(rect && image);
    EXPECT_EQ(rect->size(), Vec2(120, 80));
    EXPECT_EQ(dot->localPosition(), Vec3(30, -40, 0)) << "the layout rectangle does not move the part";
    EXPECT_EQ(image->sprite.path, "Sprites/dot");
    // A part drawn over a dialog must not catch the taps meant for the controls beneath it.
    EXPECT_FALSE(image->raycastTarget);
}
