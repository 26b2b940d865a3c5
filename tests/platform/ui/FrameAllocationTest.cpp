// A steady frame allocates nothing: the systems, the draw sources, the draw list and the canvas
// walk keep their storage from frame to frame, and nothing per frame builds a string or searches
// the scene. Counted with a replaced global operator new (this test is a binary of its own).
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/Curve.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "../../support/CountingNew.h"

namespace sw {
namespace {

// World sprites (paths too long for a string's inline buffer), looping particles, a turning
// object, and a canvas with a sliced image, a button and a label whose text changes.
constexpr const char* kScene = R"({"name": "Scene", "children": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Target", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Targets/wood_01"}],
   "children": [{"name": "Knife", "position": [0, 1.5, 0],
                 "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Knives/knife_amethyst_blade"}]}]},
  {"name": "Sparks", "components": [{"type": "ParticleSystem", "emitter": "Particles/ShowcaseSparkle"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]},
                                     {"type": "Image", "sprite": "Sprites/UI/Buttons/button_blue", "imageType": "Sliced"},
                                     {"type": "CanvasGroup"}],
     "children": [
       {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]},
                                       {"type": "Image", "sprite": "Sprites/UI/Buttons/button_blue"}, {"type": "Button"}]},
       {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]},
                                        {"type": "Label", "text": "Score 0000000000000000", "fontSize": 40}]}]}]}]})";

TEST(FrameAllocations, ASteadyFrameAllocatesNothing) {
    engine::reset();
    setPrefs(makeMemoryPrefs());
    ASSERT_TRUE(render::start(true));
    ui::install();
    std::vector<std::string> errors;
    buildTree(Json::parse(kScene), nullptr, false, "test", &errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    SceneObject* target = world().find("Scene/Target");
    SceneObject* scoreObj = world().find("Scene/Canvas/Panel/Score");
    ASSERT_TRUE(target && scoreObj);
    ui::Label* score = scoreObj->getComponent<ui::Label>();
    ASSERT_TRUE(score);
    const char* texts[] = {"Score 0000000000000001", "Score 0000000000000002"};
    auto step = [&](int i) {
        // What a game does every frame: turn things and update a label.
        target->setLocalRotation(float(i) * 2.0f);
        score->text = texts[i % 2];
        engine::frame(1.0f / 80.0f);
    };
    // Warm-up: caches fill, lists reach their steady size, the particles their steady count.
    for (int i = 0; i < 1200; ++i) step(i);
    ASSERT_FALSE(render::lastFrame().empty());
    const long long before = swtest::allocations();
    for (int i = 1200; i < 1600; ++i) step(i);
    const long long news = swtest::allocations() - before;
    EXPECT_EQ(news, 0) << "allocations in 400 steady frames";
    render::stop();
    ui::uninstall();
    engine::reset();
}

// Tweens come from kept records: one made after others ended, with any curve named by an Ease
// or one of the game's own, copies its curve into the room the record kept.
TEST(FrameAllocations, ATweenOnAKeptRecordTakesItsCurveWithoutAllocating) {
    engine::reset();
    std::vector<AnimationCurve> curves;
    for (const char* name : {"outElastic", "outBounce", "inOutSine", "linear", "easeInOut"}) {
        std::string error;
        ASSERT_TRUE(curveFromJson(Json(name), curves.emplace_back(), error)) << error;
    }
    SceneObject* o = world().create("Turner");
    for (int round = 0; round < 3; ++round) {
        const long long before = swtest::allocations();
        for (const AnimationCurve& c : curves) tween::rotateZ(o, 90.0f, 0.5f).setCurve(c);
        for (int i = 0; i < 60; ++i) tween::update(1.0f / 80.0f);
        ASSERT_EQ(tween::count(), 0u);
        if (round > 0) {
            EXPECT_EQ(swtest::allocations() - before, 0) << "round " << round;
        }
    }
    engine::reset();
}

// A list given room for n items takes any n, of any kinds in any places and texts of ordinary
// length, without asking for memory, even the first time it gets that long.
TEST(FrameAllocations, AListWithRoomTakesThatManyItemsOfAnyKind) {
    constexpr size_t kRoom = 96;
    struct Case {
        const char* name;
        char (*kindAt)(size_t i, size_t frame);
    };
    const Case cases[] = {
        {"all sprites", [](size_t, size_t) { return 's'; }},
        {"all texts", [](size_t, size_t) { return 't'; }},
        {"all rects", [](size_t, size_t) { return 'r'; }},
        {"kinds taking turns, shifting by the frame", [](size_t i, size_t f) { return "str"[(i + f) % 3]; }},
        {"texts after sprites, then sprites after texts", [](size_t i, size_t f) {
             return (i < kRoom / 2) == (f % 2 == 0) ? 's' : 't';
         }},
    };
    const std::string sprite = "Sprites/Knives/knife_amethyst_blade";
    const std::string text = "Score 0000000000000000 of 0000000000000000";
    for (const Case& c : cases) {
        render::DrawList list;
        list.keepRoom(kRoom);
        const long long before = swtest::allocations();
        for (size_t frame = 0; frame < 4; ++frame) {
            list.clear();
            for (size_t i = 0; i < kRoom; ++i) switch (c.kindAt(i, frame)) {
                    case 's': list.addSprite().sprite = sprite; break;
                    case 't': {
                        render::TextItem& t = list.addText();
                        t.text = text;
                        t.style.font = "Fonts/Main";
                        break;
                    }
                    default: list.addRect(); break;
                }
            list.drawOrder();
        }
        EXPECT_EQ(swtest::allocations() - before, 0) << c.name;
        EXPECT_EQ(list.size(), kRoom) << c.name;
    }
}

}  // namespace
}  // namespace sw
