// The replay in the frame loop: steps land as input in the frame their time comes, clicks tap
// controls by path, a failed click is counted and the replay goes on.
#include "UiFixture.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/script/ScriptPlayer.h"
#include "platform/ui/Toggle.h"

using namespace sw;
using namespace sw::script;
using swtest::canvas;

namespace {

// 1/8 s frames keep the step times exact in binary.
constexpr float kDt = 0.125f;

// Each test replays a script through the real engine loop. play() parses the text and registers
// the player as an engine system, and the inherited frame() then moves time on, so the steps reach
// the input state or the controls during those frames. The engine gets a raw pointer while the
// fixture keeps ownership, so the player has to stay at one address until TearDown unregisters it.
struct Replay : swtest::UiTest {
    std::unique_ptr<ScriptPlayer> player;

    void play(const std::string& text) {
        std::string error;
        auto s = parse(text, "replay.json", error);
        // A failed assertion leaves only play(), not the test that called it, and player stays
        // null; TearDown tests for that.
        ASSERT_TRUE(s) << error;
        player = std::make_unique<ScriptPlayer>(std::move(*s));
        engine::addSystem(player.get());
    }
    void TearDown() override {
        // Unregister before the fixture's members are destroyed, or the engine would keep a
        // pointer to a deleted player.
        if (player) engine::removeSystem(player.get());
        UiTest::TearDown();
    }
};

// What the input state read in one frame, as the game's components see it.
struct Seen {
    // down, up, pressed and released are edges that show in a single frame; held is the level
    // between them.
    bool down = false, up = false, held = false, pressed = false, released = false;
    Vec2 at;
};

// The toggle starts off, so an odd number of clicks leaves it on and an even number leaves it off.
const char* kToggle = R"({"name": "Sound", "components": [{"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "Image"},
    {"type": "Toggle", "isOn": false}]})";

}  // namespace

// With 1/8 s frames a step at time t lands in frame 8t: 0.25 s is frame 2 and 1.25 s is frame 10.
// Steps with "after" count from the step before, so the drag moves at 1.625 s (frame 13) and
// releases at 1.75 s (frame 14). The loop runs two frames beyond that.
TEST_F(Replay, StepsBecomeTheInputOfTheFrameTheirTimeComes) {
    play(R"([{"at": 0.25, "key": "D", "down": true}, {"after": 0.25, "key": "D", "up": true},
             {"wait": 0.5}, {"tap": [100, 200]}, {"at": 1.25, "key": "Escape"},
             {"at": 1.5, "press": [10, 10]}, {"after": 0.125, "move": [50, 10]}, {"after": 0.125, "release": [90, 10]}])");
    std::vector<Seen> seen;  // seen[i]: frame i + 1, at time (i + 1) / 8 s
    for (int i = 0; i < 16; ++i) {
        frame(kDt);
        seen.push_back({input::keyDown(input::Key::D), input::keyUp(input::Key::D), input::key(input::Key::D),
                        input::pointerPressed(), input::pointerReleased(), input::pointerPosition()});
        EXPECT_EQ(input::backKeyUp(), i + 1 == 10) << "the Escape stroke belongs to 1.25 s, frame 10; frame " << i + 1;
        EXPECT_EQ(input::keyDown(input::Key::Escape), i + 1 == 10) << "down and up in one frame";
    }
    EXPECT_FALSE(seen[0].down);
    EXPECT_TRUE(seen[1].down && seen[1].held) << "0.25 s is frame 2";
    EXPECT_TRUE(seen[2].held && !seen[2].down) << "held between the two steps";
    EXPECT_TRUE(seen[3].up && !seen[3].held) << "released at 0.5 s, frame 4";
    for (int f = 5; f <= 7; ++f) EXPECT_FALSE(seen[f - 1].pressed) << "the wait runs to 1.0 s, frame " << f;
    EXPECT_TRUE(seen[7].pressed && seen[7].released) << "the tap at 1.0 s, frame 8";
    EXPECT_EQ(seen[7].at, Vec2(100, 200));
    EXPECT_TRUE(seen[11].pressed && !seen[11].released) << "the press at 1.5 s, frame 12";
    EXPECT_EQ(seen[12].at, Vec2(50, 10)) << "the drag moved on at frame 13";
    EXPECT_TRUE(seen[13].released);
    EXPECT_EQ(seen[13].at, Vec2(90, 10));
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(player->failures(), 0);
}

TEST_F(Replay, AClickTapsTheControlAtItsPathAndAMissingOneFailsWithoutStoppingTheReplay) {
    build(canvas("Canvas", kToggle));
    auto* toggle = get<ui::Toggle>("Canvas/Sound");
    play(R"({"at": 0.125, "click": "Canvas/Sound"}
{"after": 0.125, "click": "Canvas/Nothing"}
{"after": 0.125, "tap": [360, 640]}
)");
    // The capture must exist before the frame that plays the bad step, since the message is logged
    // during that frame.
    log::Capture logs;
    frame(kDt);
    EXPECT_TRUE(toggle->isOn()) << "clicked on the first frame";
    frame(kDt);
    EXPECT_EQ(player->failures(), 1);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Script replay.json, step 2 (line 2): cannot click \"Canvas/Nothing\""));
    frame(kDt);
    EXPECT_FALSE(toggle->isOn()) << "the tap at the screen's centre, after the failed click";
    EXPECT_TRUE(player->finished());
}

TEST_F(Replay, AFrameLongerThanSeveralStepsPlaysThemAllInOrder) {
    build(canvas("Canvas", kToggle));
    play(R"([{"at": 0.1, "click": "Canvas/Sound"}, {"at": 0.2, "click": "Canvas/Sound"}, {"at": 0.3, "click": "Canvas/Sound"},
             {"at": 5, "key": "A"}])");
    // Half a second covers the steps at 0.1, 0.2 and 0.3 s but not the one at 5 s, which keeps the
    // player unfinished.
    frame(0.5f);
    EXPECT_EQ(player->played(), 3u) << "every step due by 0.5 s, none later";
    EXPECT_FALSE(player->finished());
    // One frame's press-release pairs reach the toggle one after the other: three flips.
    EXPECT_TRUE(get<ui::Toggle>("Canvas/Sound")->isOn());
}

TEST_F(Replay, AnEngineResetStartsTheReplayOver) {
    play(R"([{"at": 0.125, "key": "Space"}])");
    frame(kDt);
    EXPECT_TRUE(player->finished());
    // The reset puts the player back to its first step but leaves it registered: the next frame
    // plays the key at 0.125 s a second time without another call to play().
    engine::reset();
    EXPECT_EQ(player->played(), 0u);
    frame(kDt);
    EXPECT_TRUE(input::keyUp(input::Key::Space));
}
