// The animation controller: triggers, booleans, exit times, playing by name, the pose it writes,
// and how bad controller documents are reported.
#include <gtest/gtest.h>

#include <functional>

#include "AnimFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorCommand.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

using namespace sw;
using animtest::FakeSprite;

namespace {

// Runs small controller documents through an Animator and checks the states it enters and the pose
// it writes to a child object. The fixture stores this document in the scratch folder and builds a
// Door with a Panel to match its track targets. Parameters only take effect when the animator
// steps, so a test sets them, calls advance() or engine::frame(), and then reads the state. play()
// is different: it changes state and pose at once.
const char* kDoor = R"({
  "parameters": {"knock": "trigger", "open": "bool"},
  "default": "Shut",
  "states": [
    {"name": "Shut", "tracks": [{"target": "Panel", "property": "rotation", "keys": [[0, 0]]}]},
    {"name": "Rattle", "length": 0.5, "tracks": [
      {"target": "Panel", "property": "position", "keys": [[0, [0, 0]], [0.25, [0.2, 0]], [0.5, [0, 0]]]}]},
    {"name": "Open", "length": 1, "tracks": [
      {"target": "Panel", "property": "rotation", "keys": [[0, 0], [1, 90]]},
      {"target": "Panel", "property": "scale", "keys": [[0, 1], [1, 2]]},
      {"target": "Panel", "property": "sprite", "keys": [[0, "Sprites/closed"], [0.5, "Sprites/open"]]},
      {"target": "Panel", "property": "alpha", "keys": [[0, 1], [1, 0.5]]}]},
    {"name": "Swing", "loop": true, "length": 0.4, "tracks": [
      {"target": "Panel", "property": "rotation", "keys": [[0, 0], [0.2, 10], [0.4, 0]]}]}
  ],
  "transitions": [
    {"from": "Shut", "to": "Rattle", "when": [{"trigger": "knock"}]},
    {"from": "Rattle", "to": "Shut", "exitTime": 1},
    {"from": "*", "to": "Open", "when": [{"bool": "open", "is": true}]},
    {"from": "Open", "to": "Shut", "when": [{"bool": "open", "is": false}]}
  ]})";

struct Controller : animtest::AnimTest {
    SceneObject* door = nullptr;
    SceneObject* panel = nullptr;
    Animator* anim = nullptr;
    FakeSprite* sprite = nullptr;

    void SetUp() override {
        // Must come first: it resets the engine and makes the folder that put() writes into.
        AnimTest::SetUp();
        put("Animators/Door", kDoor);
        door = world().create("Door");
        panel = world().create("Panel", door);
        // A rest pose away from position 0 and scale 1 lets the tests tell offsets and factors
        // from absolute values.
        panel->setLocalPosition({3, 4, 0});
        panel->setLocalScale({0.5f, 0.5f, 1});
        sprite = panel->addComponent<FakeSprite>();
        anim = door->addComponent<Animator>();
        anim->controller = ControllerRef{"Animators/Door"};
    }
    // Works before any step as well: asking for the state is enough to load the controller and
    // enter its default state.
    std::string state() { return anim->getCurrentAnimatorStateInfo(0).name; }
};

}  // namespace

TEST_F(Controller, TriggerTakesItsTransitionOnceAndExitTimeReturns) {
    EXPECT_EQ(state(), "Shut");
    anim->setTrigger("knock");
    EXPECT_EQ(state(), "Shut") << "transitions are taken when the animator steps";
    anim->advance(0.01f);
    EXPECT_TRUE(anim->getCurrentAnimatorStateInfo(0).isName("Rattle"));
    // The step that took the transition does not count towards Rattle, so this lands on its key at
    // 0.25 s: rest x 3 plus 0.2 gives 3.2.
    anim->advance(0.25f);  // a new state starts from its beginning
    EXPECT_NEAR(panel->localPosition().x, 3.2f, 1e-4f) << "position keys are offsets from the rest pose";
    // Exit time is a share of the state's length: 0.25 + 0.3 = 0.55 s is past 1 times 0.5 s.
    anim->advance(0.3f);  // past the end of Rattle: exit time 1
    EXPECT_EQ(state(), "Shut");
    anim->advance(0.1f);
    EXPECT_EQ(state(), "Shut") << "the trigger was used up";
    // Shut keys only the rotation, so the position Rattle moved has to return to the rest pose.
    EXPECT_NEAR(panel->localPosition().x, 3.0f, 1e-4f) << "a state that does not key a channel puts it back";
}

TEST_F(Controller, UnusedTriggerWaitsForAStateThatTakesIt) {
    anim->setBool("open", true);
    anim->advance(0.01f);
    ASSERT_EQ(state(), "Open");
    anim->setTrigger("knock");  // Open has no knock transition
    anim->advance(0.01f);
    EXPECT_EQ(state(), "Open");
    anim->setBool("open", false);
    // One step takes one transition: Open to Shut here, although the waiting knock could already
    // lead on from Shut. The next step takes that one.
    anim->advance(0.01f);
    EXPECT_EQ(state(), "Shut");
    anim->advance(0.01f);
    EXPECT_EQ(state(), "Rattle") << "the knock was kept until Shut could take it";
    anim->resetTrigger("knock");
}

TEST_F(Controller, BoolDrivesOpenAndTheKeysSetTheParts) {
    anim->setBool("open", true);
    EXPECT_TRUE(anim->getBool("open"));
    anim->advance(0.01f);
    ASSERT_EQ(state(), "Open");
    // Half of Open's 1 s: rotation 45, scale factor 1.5 on a rest scale of 0.5, alpha 0.75. The
    // sprite has no in-between and changes at its key at 0.5 s.
    anim->advance(0.5f);
    EXPECT_NEAR(panel->localRotation(), 45.0f, 0.5f);
    EXPECT_NEAR(panel->localScale().x, 0.5f * 1.5f, 0.01f) << "scale keys multiply the rest scale";
    EXPECT_EQ(sprite->picture.path, "Sprites/open");
    EXPECT_NEAR(sprite->opacity, 0.75f, 0.01f) << "alpha keys are absolute";
    anim->advance(2.0f);
    EXPECT_NEAR(panel->localRotation(), 90.0f, 1e-3f) << "a state that does not loop holds its end";
    // Normalized time runs on past the end, here to about 2.5, while the pose stays at the last
    // keys.
    EXPECT_GT(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // The condition of the "*" transition still holds on every step; entering Open again each time
    // would restart it and it would never reach its end.
    anim->setBool("open", true);
    anim->advance(0.01f);
    EXPECT_EQ(state(), "Open") << "any-state transitions do not re-enter the current state";
}

TEST_F(Controller, PlayEntersAStateByNameAndLoops) {
    anim->play("Swing");
    EXPECT_EQ(state(), "Swing");
    // Half way to the key of 10 degrees at 0.2 s, so 5.
    anim->advance(0.1f);
    EXPECT_NEAR(panel->localRotation(), 5.0f, 0.01f);
    // 0.5 s in a loop of 0.4 s is 0.1 s again.
    anim->advance(0.4f);  // one loop later: the same place
    EXPECT_NEAR(panel->localRotation(), 5.0f, 0.01f);
    EXPECT_TRUE(anim->getCurrentAnimatorStateInfo(0).loop);
    // Starts Open half way, hence 45 degrees, with no advance() in between.
    anim->play("Open", 0, 0.5f);
    EXPECT_NEAR(panel->localRotation(), 45.0f, 0.01f) << "play applies the pose at once";

    log::Capture log;
    anim->play("Sideways");
    // Asked for twice, because a missing state is reported once and not on every call.
    anim->play("Sideways");
    anim->setTrigger("ring");
    // "knock" exists but is a trigger, so it is refused as a bool just like an unknown name.
    anim->setBool("knock", true);
    EXPECT_EQ(state(), "Open");
    EXPECT_EQ(log.count("no state \"Sideways\" in Animators/Door"), 1);
    EXPECT_EQ(log.count("no trigger \"ring\""), 1);
    EXPECT_EQ(log.count("no bool \"knock\""), 1);
    // The document has a single layer; asking for a second gives an empty state rather than an
    // error.
    EXPECT_TRUE(anim->getCurrentAnimatorStateInfo(1).name.empty());
}

TEST_F(Controller, RunsFromTheFrameLoopOnGameTime) {
    anim->setTrigger("knock");
    engine::frame(1.0f / 60);
    engine::frame(1.0f / 60);
    EXPECT_EQ(state(), "Rattle");
    // 40 frames are about 0.67 s, more than the 0.5 s after which Rattle returns to Shut.
    for (int i = 0; i < 40; ++i) engine::frame(1.0f / 60);
    EXPECT_EQ(state(), "Shut");
}

TEST_F(Controller, StartStateReplacesTheDefault) {
    SceneObject* o = world().create("Covered");
    world().create("Panel", o);
    auto* a = o->addComponent<Animator>();
    a->controller = ControllerRef{"Animators/Door"};
    // Set after the controller but before the first query, which is when the starting state is
    // chosen.
    a->startState = "Swing";
    EXPECT_EQ(a->getCurrentAnimatorStateInfo(0).name, "Swing");
}

TEST_F(Controller, MissingControllerOrChildIsReportedAndHarmless) {
    log::Capture log;
    SceneObject* o = world().create("Lonely");
    auto* a = o->addComponent<Animator>();
    a->controller = ControllerRef{"Animators/Nope"};
    a->play("Shut");
    a->setTrigger("knock");
    a->advance(0.1f);
    EXPECT_TRUE(a->getCurrentAnimatorStateInfo(0).name.empty());
    // Several calls ran into the missing controller, yet it is reported once.
    EXPECT_EQ(log.count("Animators/Nope"), 1);

    // Changing the reference on a component already in use loads the new controller. The states
    // run although the tracks find no object to write to.
    a->controller = ControllerRef{"Animators/Door"};  // no "Panel" under this one
    a->advance(0.1f);
    EXPECT_EQ(a->getCurrentAnimatorStateInfo(0).name, "Shut");
    EXPECT_TRUE(log.contains(log::Level::Warning, "no child \"Panel\""));
}

TEST_F(Controller, BadDocumentsNameTheField) {
    // The expected text gives the path to the field at fault. In the keys [1, 0] and [0.5, 2] time
    // goes back from 1 to 0.5, so the error points at keys[1][0], the second key's time. In the
    // last case the states sit in layers, where each layer has its own default, so one at the top
    // is an unknown field.
    const animtest::BadDoc cases[] = {
        {R"({"states": []})", "states: expected a non-empty list"},
        {R"({"states": [{"name": "A"}], "default": "B"})", "default: not one of the states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: \"A\" twice"},
        {R"({"states": [{"name": "A", "loop": true}]})", "states[0].length: a looping state needs"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]})",
         "states[0].tracks[0].property: unknown \"colour\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "rotation", "keys": [[1, 0], [0.5, 2]]}]}]})",
         "tracks[0].keys[1][0]: times must not go backwards"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [[0, 4]]}]}]})",
         "tracks[0].keys[0][1]: expected [x, y]"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "rotation", "keys": [[0, 1, "wobbly"]]}]}]})",
         "keys[0][2]: unknown ease \"wobbly\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "transitions[0].to: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": [{"trigger": "go"}]}]})",
         "transitions[0].when[0]: \"go\" is not a parameter"},
        {R"({"parameters": {"go": "bool"}, "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": [{"trigger": "go"}]}]})",
         "\"go\" is a bool"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs conditions (when) or an exitTime"},
        {R"({"parameters": {"go": "float"}, "states": [{"name": "A"}]})", "parameters.go: expected"},
        {R"({"layers": [{"states": [{"name": "A"}]}], "default": "A"})", "default: unknown field"},
    };
    animtest::expectParseErrors(anim::parseController, cases);
}

TEST_F(Controller, LayersRunSideBySide) {
    // The trigger is known to Body alone, while Smile leaves at exit time 0, so the first step
    // already takes Face to Blink without touching Body.
    put("Animators/Two", R"({"parameters": {"go": "trigger"}, "layers": [
      {"name": "Body", "default": "Still", "states": [{"name": "Still"}, {"name": "Jump"}],
       "transitions": [{"from": "Still", "to": "Jump", "when": [{"trigger": "go"}]}]},
      {"name": "Face", "default": "Smile", "states": [{"name": "Smile"}, {"name": "Blink", "length": 0.2}],
       "transitions": [{"from": "Smile", "to": "Blink", "exitTime": 0}]}]})");
    anim->controller = ControllerRef{"Animators/Two"};
    anim->advance(0.01f);
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(0).name, "Still");
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(1).name, "Blink");
    anim->setTrigger("go");
    anim->advance(0.01f);
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(0).name, "Jump");
    anim->play("Smile");
    // Read before another step, which would take Smile to Blink again through its exit time of 0.
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(1).name, "Smile") << "found on the layer that has it";
}

// A state held at its end writes again only what something else changed since: objects that
// still show its pose are not touched, and a turned, scaled or faded one is put back.
TEST_F(Controller, AHeldStateWritesAgainOnlyWhatWasChanged) {
    anim->setBool("open", true);
    anim->advance(0.01f);
    // Open lasts 1 s, so it is now held at its last keys: rotation 90, scale 0.5 times 2 = 1,
    // alpha 0.5.
    anim->advance(1.5f);
    ASSERT_EQ(state(), "Open");
    auto expectHeld = [&] {
        EXPECT_FLOAT_EQ(panel->localRotation(), 90);
        EXPECT_FLOAT_EQ(panel->localScale().x, 1);
        EXPECT_FLOAT_EQ(panel->localScale().y, 1);
        // Goes through all components, since the last case adds a second one that fades and both
        // must show the held alpha.
        for (const auto& c : panel->components()) {
            if (const IAlpha* a = c->asAlpha()) {
                EXPECT_FLOAT_EQ(a->alpha(), 0.5f);
            }
        }
    };
    expectHeld();
    // Writing the pose would change this number, so an equal one shows that the step left the
    // object alone, which equal angles and scales could not.
    const uint64_t version = panel->poseVersion();
    anim->advance(0.1f);
    EXPECT_EQ(panel->poseVersion(), version) << "a pose that holds is not written again";
    // Each change would slip past a comparison that looks at too little: -90 has the same cosine
    // as 90, a scale of {1, 3, 1} still has the right x, and the added sprite differs while the
    // first one still shows 0.5. They run in turn on the same panel, so each must be put back
    // before the next.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"turned", [&] { panel->setLocalRotation(5); }},
        {"turned to minus its angle", [&] { panel->setLocalRotation(-90); }},
        {"scaled on one axis", [&] { panel->setLocalScale({1, 3, 1}); }},
        {"faded", [&] { sprite->setAlpha(0.9f); }},
        {"given a second fade of another alpha", [&] { panel->addComponent<FakeSprite>()->opacity = 0.2f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        anim->advance(0.1f);
        expectHeld();
    }
}

TEST_F(Controller, CommandRunsItsStepsAndTheLaterOneOnGameTime) {
    SceneObject* b = world().create("Button");
    auto* cmd = b->addComponent<AnimatorCommand>();
    cmd->animator = anim;
    cmd->play = "Swing";
    cmd->thenAfter = 0.3f;
    cmd->thenPlay = "Rattle";
    cmd->Run();
    EXPECT_EQ(state(), "Swing");
    // The later step is due at 0.3 s. The checks at 12 and at 21 frames, 0.2 and 0.35 s, leave
    // room on either side for a frame more or less.
    for (int i = 0; i < 12; ++i) engine::frame(1.0f / 60);  // 0.2 s
    EXPECT_NE(state(), "Rattle");
    for (int i = 0; i < 9; ++i) engine::frame(1.0f / 60);  // 0.35 s
    EXPECT_EQ(state(), "Rattle");
    // Run() carries out whatever is filled in, so the names are emptied to leave the bool as the
    // only thing the next runs change.
    cmd->play.clear();
    cmd->thenPlay.clear();
    cmd->boolName = "open";
    cmd->toggle = true;
    cmd->Run();
    // The command sets the parameter at once; no step is needed to read it back, only for the
    // transition to follow.
    EXPECT_TRUE(anim->getBool("open"));
    cmd->Run();
    EXPECT_FALSE(anim->getBool("open")) << "toggled back";
}
