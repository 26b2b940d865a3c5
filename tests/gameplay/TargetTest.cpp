// The turning target: its rotation cycle, looks by stage band, rim layouts, apples and break-up.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "GameSceneFixture.h"
#include "platform/core/Assets.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AssetCheck.h"

using namespace sw;
using swtest::GameScene;

namespace {

// A bare target with hand-made steps, outside any game scene.
struct BareTarget : ::testing::Test {
    // Both pointers are null until set: SetUp makes obj, and circle exists only once a test has
    // called start().
    SceneObject* obj = nullptr;
    Circle* circle = nullptr;
    void SetUp() override {
        swtest::freshGame(3);
        obj = world().create("Target");
        obj->addComponent<CircleCollider2D>()->radius = 1.19f;
    }
    void TearDown() override { engine::reset(); }
    // The steps must be in place before the frame runs, because the component reads them when it
    // starts. Each test calls this once, before it touches circle.
    void start(std::vector<RotationVariation> steps) {
        circle = obj->addComponent<Circle>();
        circle->RandomRotation = std::move(steps);
        swtest::GameScene::frames(1);  // the first frame runs the start
    }
    // The linear curve makes the angle follow time evenly, so half a step's time gives half its
    // degrees. The angles expected below count on that.
    static RotationVariation step(float time, float z) {
        RotationVariation r;
        r.time = time;
        r.z = z;
        r.curve = AnimationCurve::linear();
        return r;
    }
};

TEST_F(BareTarget, StepsPlayInTheOrderOneTwoZeroAndRepeat) {
    start({step(0.25f, 10), step(0.25f, 20), step(0.25f, 40)});
    std::vector<int> order;
    // Each pass covers one 0.25 s step and reads the index at its middle, 0.125 s from either
    // switch, so a frame of lag cannot move the reading into a neighbouring step. Six passes make
    // 1.5 s, which is two cycles of 20 + 40 + 10 degrees.
    for (int i = 0; i < 6; ++i) {
        swtest::GameScene::seconds(0.125f);
        order.push_back(circle->currentRoationIndex);
        swtest::GameScene::seconds(0.125f);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    // Two full cycles: 2 x 70 degrees.
    EXPECT_NEAR(obj->localRotation(), 140, 1.0f);
}

TEST_F(BareTarget, OneStepRepeatsAndAStepTurnsTheShortWay) {
    start({step(0.5f, 270)});
    swtest::GameScene::seconds(0.25f);
    EXPECT_EQ(circle->currentRoationIndex, 0);
    // Within a frame (180 degrees/s): 270 turns by -90.
    EXPECT_NEAR(obj->localRotation(), -45, 2.5f) << "270 turns by -90";
    // The second quarter second completes the step, so the whole -90 is reached. A turn the long
    // way round would stand near 270 instead.
    swtest::GameScene::seconds(0.25f);
    EXPECT_NEAR(obj->localRotation(), -90, 2.5f);
}

TEST_F(BareTarget, WithoutStepsItStandsAndPauseResumeDoNothing) {
    start({});
    circle->PauseRotation(nullptr);
    circle->ResumeRotation();
    swtest::GameScene::seconds(0.5f);
    EXPECT_FLOAT_EQ(obj->localRotation(), 0);
}

// The step turns 90 degrees in one second, so it is held near 45. The two running halves add up to
// one second and end at 90; had time counted during the pause as well, the angle would have gone
// on past that.
TEST_F(BareTarget, PauseStopsTheStepWhereItIsAndResumeGoesOnFromThere) {
    start({step(1.0f, 90)});
    swtest::GameScene::seconds(0.5f);
    circle->PauseRotation(nullptr);
    const float held = obj->localRotation();
    swtest::GameScene::seconds(0.5f);
    EXPECT_NEAR(obj->localRotation(), held, 1e-3f);
    circle->ResumeRotation();
    swtest::GameScene::seconds(0.5f);
    EXPECT_NEAR(obj->localRotation(), 90, 1.5f);
}

// The tween would take a half turn or more the short way round, so the asset check refuses it.
TEST(TargetAssets, CheckNamesEveryStepOfHalfATurnOrMore) {
    log::setQuiet(true);
    namespace fs = std::filesystem;
    // The process id in the name keeps test programs running at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("sw_target_assets_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Circles/Bosses");
    // The name may include a subfolder, but only Circles/Bosses has been created, and a stream
    // cannot create a missing folder. The temporary stream closes at the end of the statement, so
    // the file is complete on disk before the check reads it.
    auto put = [&](const std::string& name, const std::string& steps) {
        std::ofstream(dir / "Circles" / (name + ".json"))
            << R"({"name": "T", "components": [{"type": "Circle", "RandomRotation": [)" << steps << "]}]}";
    };
    // These lie just inside the limit on both sides, plus a step that does not turn at all; none
    // may be reported.
    put("Fine", R"({"time": 1, "z": 179.9}, {"time": 1, "z": -179.9}, {"time": 1, "z": 0})");
    // Step 0 is good. Step 1 is a full turn, step 2 is exactly half a turn and so already refused,
    // and step 3 is wrong twice, in its angle and in its zero time. That makes four errors.
    put("Bosses/Spin", R"({"time": 1, "z": 90}, {"time": 2, "z": 360}, {"time": 1, "z": -180}, {"time": 0, "z": 200})");
    // The authored root is kept so it can be put back before the expectations run. The cache is
    // cleared after each change of root, so that nothing loaded under one root is served under the
    // other.
    const fs::path authored = assets::root();
    assets::setRoot(dir);
    assets::clearCache();
    std::vector<std::string> errors;
    assetcheck::runAll(errors);
    assets::setRoot(authored);
    assets::clearCache();
    fs::remove_all(dir);
    std::vector<std::string> mine;
    // The temporary root holds nothing but the two circles, so the full check may also complain
    // about other assets. Only messages about circles matter here.
    for (auto& e : errors)
        if (e.find("Circles/") != std::string::npos) mine.push_back(e);
    auto has = [&](const std::string& text) {
        for (auto& e : mine)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Circles/Bosses/Spin.json: Circle.RandomRotation[1].z: 360 degrees"));
    EXPECT_TRUE(has("Circles/Bosses/Spin.json: Circle.RandomRotation[2].z: -180 degrees"));
    EXPECT_TRUE(has("Circles/Bosses/Spin.json: Circle.RandomRotation[3].z: 200 degrees"));
    EXPECT_TRUE(has("Circles/Bosses/Spin.json: Circle.RandomRotation[3].time: must be above 0"));
    EXPECT_EQ(mine.size(), 4u) << "nothing of Fine.json, nothing of the 90 degree step";
}

TEST(TargetLooks, StageBandsPickTheStyleAndTheBreakEffect) {
    Circle c;
    c.circleStyle01 = {"one"};
    c.circleStyle02 = {"two"};
    c.circleStyle03 = {"three"};
    c.circleStyle04 = {"four"};
    c.circleStyleBreak02.path = "break two";
    // The stages sit on the edges of the bands. A band is five stages and the four styles repeat
    // every twenty: stage 45 is band 9, and 9 modulo 4 is 1, the second style. The first band has
    // only stages 1 to 4 when counting starts at 1.
    const struct {
        int stage;
        const char* style;
    } cases[] = {{1, "one"}, {4, "one"}, {5, "two"}, {9, "two"}, {10, "three"}, {14, "three"},
                 {15, "four"}, {19, "four"}, {20, "one"}, {24, "one"}, {45, "two"}};
    for (auto& k : cases) EXPECT_EQ(c.CreateStyleCircle(k.stage).path, k.style) << "stage " << k.stage;
    EXPECT_EQ(c.CreateStyleCircleBreak(7).path, "break two");
}

TEST(TargetRim, SetPosInCirclePlacesClockwiseFromTheRight) {
    swtest::freshGame(1);
    SceneObject* t = world().create("T");
    t->addComponent<CircleCollider2D>()->radius = 1.0f;
    SceneObject* o = world().create("O", t);
    const struct {
        float angle;
        Vec2 pos;
    } cases[] = {{0, {1.5f, 0}}, {90, {0, -1.5f}}, {180, {-1.5f, 0}}, {270, {0, 1.5f}}};
    for (auto& k : cases) {
        // The distance from the centre is the target's radius plus the offset, 1.0 + 0.5 = 1.5.
        // The last argument is the child's rotation at angle 0, and the angle is subtracted from
        // it, so at 270 the child stands at -180.
        Circle::setPosInCircle(t, o, k.angle, 0.5f, 90);
        EXPECT_NEAR(o->localPosition().x, k.pos.x, 1e-4f) << k.angle;
        EXPECT_NEAR(o->localPosition().y, k.pos.y, 1e-4f) << k.angle;
        EXPECT_FLOAT_EQ(o->localRotation(), 90 - k.angle);
        EXPECT_NEAR(o->localScale().x, 1.142857f, 1e-6f);
    }
    engine::reset();
}

// Apples: the layout's chance, lowered by the golden-apple power-up's percentage.
struct AppleChance : ::testing::TestWithParam<std::tuple<float, int, float>> {};

TEST_P(AppleChance, LayoutChanceAndGoldenApple) {
    const auto [chance, golden, expected] = GetParam();
    swtest::freshGame(11);
    PowerUpConfig* gold = PowerUpConfigs::Instance().GetPowerConfig(PowerUpType::GOLDEN_APPLE);
    ASSERT_NE(gold, nullptr);
    gold->isUnlock = false;
    gold->value0 = golden;
    ASSERT_TRUE(scenes::loadNow("GameScene"));
    GameScene::frames(2);
    const int runs = 400;
    int withApples = 0;
    for (int i = 0; i < runs; ++i) {
        SceneObject* t = GameScene::gpm()->circleSpawnPoint.get();
        SceneObject* o = world().create("Probe", t);
        o->addComponent<CircleCollider2D>()->radius = 1.19f;
        Circle* c = o->addComponent<Circle>();
        c->supply = GameScene::gpm()->targetSupply();
        LevelVariation layout;
        layout.applePosibility = chance;
        layout.AppleAngles = {0, 180};
        layout.KnifeAngles = {90};
        // With a single layout there is no choice of layout left to chance; only the apple roll
        // varies between probes. The fields are set before the frame below, in which the probe
        // fills its rim.
        c->RandomLevels = {layout};
        GameScene::frames(1);
        // This counts targets that have an apple, not apples, since one layout holds two apple
        // angles. The knife below must be there whether or not the apples came.
        withApples += GameScene::childrenTagged(o, "Apple") > 0;
        EXPECT_EQ(GameScene::childrenTagged(o, "Knife"), 1);
        world().destroyImmediate(o);
    }
    // For 400 runs at a chance of 0.6 the standard deviation is about 0.025, so 0.07 allows nearly
    // three of them.
    EXPECT_NEAR(float(withApples) / runs, expected, 0.07f);
    engine::reset();
}

INSTANTIATE_TEST_SUITE_P(Rolls, AppleChance,
                         ::testing::Values(std::make_tuple(0.0f, 0, 0.0f), std::make_tuple(1.5f, 0, 1.0f),
                                           std::make_tuple(0.3f, 0, 0.3f), std::make_tuple(0.3f, 50, 0.6f)));

struct Targets : GameScene {};

TEST_F(Targets, PreStuckKnivesDoNotCountAndTheLastKnifeBreaksTheTarget) {
    freeze();
    clearRim();
    // Two knives stuck from the start, away from the bottom.
    stickKnifeAt(0);
    stickKnifeAt(180);
    const int total = target()->totalKnife;
    Circle* first = target();
    // The handle turns false once the object is destroyed, while the plain pointer above would
    // dangle. After the break only the handle may be used to ask whether the target is still
    // there.
    ObjRef firstObj = first->gameObject();
    for (int i = 0; i < total - 1; ++i) {
        // Each throw lands at the bottom; turn the target a little between throws.
        first->gameObject()->setLocalRotation(first->gameObject()->localRotation() + 360.0f / total);
        frames(2);
        throwKnife(0.3f);
        ASSERT_FALSE(GameManager::isGameOver) << "throw " << i;
    }
    EXPECT_EQ(int(first->hitedKnife.size()), total - 1) << "the two placed knives are not in the list";
    EXPECT_EQ(GameManager::score(), total - 1);
    EXPECT_TRUE(first->gameObject()->getComponent<SpriteRenderer>()->enabled());

    // The last knife: the target breaks, the knife flies straight up and is not a child of it.
    first->gameObject()->setLocalRotation(first->gameObject()->localRotation() + 360.0f / total);
    frames(2);
    Knife* last = gpm()->currentKnife.get();
    gpm()->OnHitKnife();
    auto* picture = first->gameObject()->getComponent<SpriteRenderer>();
    // Stepping single frames stops the loop in the very frame of the break, from which the 0.7 s
    // below is counted. The limit of 40 keeps a target that fails to break from hanging the test.
    for (int i = 0; i < 40 && picture->enabled(); ++i) frames(1);
    EXPECT_EQ(GameManager::score(), total);
    EXPECT_NE(last->gameObject()->parent(), first->gameObject());
    EXPECT_GE(last->rb->velocity.y, 20.0f);
    EXPECT_NEAR(last->rb->velocity.x, 0.0f, 1e-4f);
    EXPECT_FALSE(picture->enabled()) << "the target's picture goes";
    EXPECT_FALSE(first->gameObject()->getComponent<CircleCollider2D>()->enabled());
    // Released knives fall (dynamic, gravity 5) and fade; they are still children until the target goes.
    int falling = 0;
    for (SceneObject* c : first->gameObject()->children())
        if (auto* rb = c->getComponent<Rigidbody2D>(); rb && c->tag == "Knife") falling += rb->isDynamic() && rb->gravityScale == 5;
    // All thrown knives but the last, plus the two placed ones; the last is no child of the
    // target.
    EXPECT_EQ(falling, total - 1 + 2);

    // 0.7 s after the break: "Next Level", the stage goes up; 0.3 s later the next target.
    int toNext = 0, toSetup = 0;
    // Frames are counted and turned into seconds, so the result can be off by about one frame; the
    // tolerance is one and a half.
    while (!logs.contains("Next Level") && toNext < 200) {
        frames(1);
        ++toNext;
    }
    EXPECT_NEAR(toNext * swtest::kFrame, 0.7f, 1.5f * swtest::kFrame);
    EXPECT_EQ(GameManager::Stage(), 2);
    // Between the two targets target() gives null, and that gap is what this loop measures.
    while (!target() && toSetup < 200) {
        frames(1);
        ++toSetup;
    }
    EXPECT_NEAR(toSetup * swtest::kFrame, 0.3f, 1.5f * swtest::kFrame);
    EXPECT_FALSE(firstObj) << "the broken target went with its knives";
    ASSERT_NE(target(), nullptr);
    // The new target may reuse the old one's memory, so compare objects by handle, not address.
    EXPECT_NE(ObjRef(target()->gameObject()), firstObj);
    EXPECT_EQ(gpm()->lblStage->text, "STAGE 2");
}

}  // namespace
