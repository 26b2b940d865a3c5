#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Viewport.h"
#include "platform/runtime/Engine.h"

using namespace sw;
using namespace sw::input;

namespace {
struct Input : ::testing::Test {
    void SetUp() override {
        engine::reset();
        input::reset();
        installSystem();
    }
    void TearDown() override {
        input::reset();
        render::setViewport({});
        render::setWindowPointSize(720, 1280);
    }
    static void frame() { engine::frame(1.0f / 80); }
};
}  // namespace

TEST_F(Input, KeyIsPressedAndReleasedInTheFrameItHappensOnly) {
    injectKey(Key::D, true);
    frame();
    EXPECT_TRUE(keyDown(Key::D));
    EXPECT_TRUE(key(Key::D));
    EXPECT_FALSE(keyUp(Key::D));

    frame();
    EXPECT_FALSE(keyDown(Key::D)) << "pressed only in its own frame";
    EXPECT_TRUE(key(Key::D));

    injectKey(Key::D, false);
    frame();
    EXPECT_TRUE(keyUp(Key::D));
    EXPECT_FALSE(key(Key::D));
    frame();
    EXPECT_FALSE(keyUp(Key::D));
}

TEST_F(Input, ATapBetweenTwoFramesReadsAsPressedAndReleased) {
    injectKey(Key::Escape, true);
    injectKey(Key::Escape, false);
    frame();
    EXPECT_TRUE(keyDown(Key::Escape));
    EXPECT_TRUE(keyUp(Key::Escape));
    EXPECT_TRUE(backKeyUp());
    EXPECT_FALSE(key(Key::Escape));
}

TEST_F(Input, RepeatsOfAHeldKeyAreNotNewPresses) {
    injectKey(Key::Space, true);
    frame();
    injectKey(Key::Space, true);
    frame();
    EXPECT_FALSE(keyDown(Key::Space));
    EXPECT_TRUE(key(Key::Space));
    injectKey(Key::Enter, false);  // never went down
    frame();
    EXPECT_FALSE(keyUp(Key::Enter));
}

TEST_F(Input, PointerEventsKeepTheirOrderAndState) {
    injectPointer(PointerPhase::Down, {100, 200});
    injectPointer(PointerPhase::Move, {120, 210});
    frame();
    EXPECT_TRUE(pointerPressed());
    EXPECT_TRUE(pointerHeld());
    EXPECT_EQ(pointerPosition(), Vec2(120, 210));
    ASSERT_EQ(pointerEvents().size(), 2u);
    EXPECT_EQ(pointerEvents()[0].phase, PointerPhase::Down);

    injectPointer(PointerPhase::Down, {1, 1});  // already down: ignored
    injectPointer(PointerPhase::Up, {130, 220});
    frame();
    EXPECT_FALSE(pointerPressed());
    EXPECT_TRUE(pointerReleased());
    EXPECT_FALSE(pointerHeld());
    ASSERT_EQ(pointerEvents().size(), 1u);
    EXPECT_EQ(pointerEvents()[0].position, Vec2(130, 220));
    frame();
    EXPECT_TRUE(pointerEvents().empty());
}

TEST_F(Input, ReleaseAllLetsGoOfKeysAndPointer) {
    injectKey(Key::Left, true);
    injectPointer(PointerPhase::Down, {5, 5});
    frame();
    releaseAll();
    frame();
    EXPECT_TRUE(keyUp(Key::Left));
    EXPECT_FALSE(key(Key::Left));
    EXPECT_TRUE(pointerReleased());
}

TEST_F(Input, KeyNamesRoundTrip) {
    for (int i = 0; i < kKeyCount; ++i) EXPECT_EQ(keyFromName(keyName(Key(i))), Key(i)) << keyName(Key(i));
    EXPECT_EQ(keyFromName("back"), Key::Escape);
    EXPECT_EQ(keyFromName("RETURN"), Key::Enter);
    EXPECT_FALSE(keyFromName("Hyper"));
}

TEST_F(Input, SdlEventsMapIntoDesignPixelsThroughTheLetterbox) {
    // A 1000 x 1000 window with the 720 x 1280 canvas 562.5 wide in the middle.
    render::setViewport(render::fitLetterbox(1000, 1000));
    render::setWindowPointSize(1000, 1000);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 500;
    e.button.y = 250;
    EXPECT_TRUE(handleSdlEvent(e));
    frame();
    EXPECT_TRUE(pointerPressed());
    EXPECT_NEAR(pointerPosition().x, 360, 0.01);
    EXPECT_NEAR(pointerPosition().y, 960, 0.01) << "design y runs upwards";

    e.button.which = SDL_TOUCH_MOUSEID;  // made up from a touch: the finger event carries it
    e.type = SDL_MOUSEBUTTONUP;
    EXPECT_FALSE(handleSdlEvent(e));

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    EXPECT_TRUE(handleSdlEvent(k));
    k.type = SDL_KEYUP;
    handleSdlEvent(k);
    frame();
    EXPECT_TRUE(backKeyUp());
    EXPECT_TRUE(pointerHeld());
}

TEST_F(Input, OnlyTheFirstFingerMovesThePointer) {
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 1;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    handleSdlEvent(f);
    f.tfinger.fingerId = 2;
    f.tfinger.x = 0.1f;
    handleSdlEvent(f);
    f.type = SDL_FINGERUP;
    handleSdlEvent(f);  // the second finger lifts: nothing
    frame();
    EXPECT_TRUE(pointerHeld());
    EXPECT_EQ(pointerPosition(), Vec2(360, 640));
    f.tfinger.fingerId = 1;
    handleSdlEvent(f);
    frame();
    EXPECT_TRUE(pointerReleased());
}
