/*
 * Checks the input state that code polls: keys, one pointer and a gamepad. Tests feed events in,
 * through the inject functions or as SDL events through handleSdlEvent, then run an engine frame
 * and ask the query functions what that frame saw. Pressed and released hold for one frame, while
 * held lasts until the release. The state is shared by the process, so the fixture resets it
 * before and after each test.
 */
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
        // SDL positions are mapped through the viewport and window size, so a test that changes
        // them must not leave them to the next.
        render::setViewport({});
        render::setWindowPointSize(720, 1280);
    }
    // Tests call this between feeding events and asking about them, as the answers are given per
    // frame.
    static void frame() { engine::frame(1.0f / 80); }
};
}  // namespace

TEST_F(Input, KeyIsPressedAndReleasedInTheFrameItHappensOnly) {
    injectKey(Key::D, true);
    frame();
    EXPECT_TRUE(keyDown(Key::D));
    EXPECT_TRUE(key(Key::D));
    EXPECT_FALSE(keyUp(Key::D));

    // No event came in, so the press is over while the key stays held.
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
    // Both events fall into one frame: the press and the release are each kept, and the held state
    // follows the last event.
    frame();
    EXPECT_TRUE(keyDown(Key::Escape));
    EXPECT_TRUE(keyUp(Key::Escape));
    EXPECT_TRUE(backKeyUp());
    EXPECT_FALSE(key(Key::Escape));
}

TEST_F(Input, RepeatsOfAHeldKeyAreNotNewPresses) {
    injectKey(Key::Space, true);
    frame();
    // The key is already down, so this second press changes nothing.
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
    // The position is the last one reported, while the event list keeps both steps in order.
    EXPECT_EQ(pointerPosition(), Vec2(120, 210));
    ASSERT_EQ(pointerEvents().size(), 2u);
    EXPECT_EQ(pointerEvents()[0].phase, PointerPhase::Down);

    injectPointer(PointerPhase::Down, {1, 1});  // already down: ignored
    injectPointer(PointerPhase::Up, {130, 220});
    frame();
    EXPECT_FALSE(pointerPressed());
    EXPECT_TRUE(pointerReleased());
    EXPECT_FALSE(pointerHeld());
    // The ignored second press leaves no event, so the release stands alone.
    ASSERT_EQ(pointerEvents().size(), 1u);
    EXPECT_EQ(pointerEvents()[0].position, Vec2(130, 220));
    frame();
    EXPECT_TRUE(pointerEvents().empty());
}

TEST_F(Input, ReleaseAllLetsGoOfKeysAndPointer) {
    injectKey(Key::Left, true);
    injectPointer(PointerPhase::Down, {5, 5});
    frame();
    // The releases show in the next frame like ordinary ones, so code that waits for them is not
    // left with a held key.
    releaseAll();
    frame();
    EXPECT_TRUE(keyUp(Key::Left));
    EXPECT_FALSE(key(Key::Left));
    EXPECT_TRUE(pointerReleased());
}

TEST_F(Input, KeyNamesRoundTrip) {
    // Each key needs a name of its own, as two keys sharing one could not both come back.
    for (int i = 0; i < kKeyCount; ++i) EXPECT_EQ(keyFromName(keyName(Key(i))), Key(i)) << keyName(Key(i));
    // Other names and capitals are accepted too; an unknown name gives a result that tests false.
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
    // The scale is 1000 / 1280 = 0.78125 and each side bar is (1000 - 562.5) / 2 = 218.75 wide, so
    // x is (500 - 218.75) / 0.78125 = 360 and y, with 250 put in below, is 1280 - 250 / 0.78125 =
    // 960.
    e.button.x = 500;
    e.button.y = 250;
    EXPECT_TRUE(handleSdlEvent(e));
    frame();
    EXPECT_TRUE(pointerPressed());
    EXPECT_NEAR(pointerPosition().x, 360, 0.01);
    EXPECT_NEAR(pointerPosition().y, 960, 0.01) << "design y runs upwards";

    e.button.which = SDL_TOUCH_MOUSEID;  // made up from a touch: the finger event carries it
    e.type = SDL_MOUSEBUTTONUP;
    // Taking both events would count one touch twice, so this one is refused.
    EXPECT_FALSE(handleSdlEvent(e));

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    EXPECT_TRUE(handleSdlEvent(k));
    k.type = SDL_KEYUP;
    handleSdlEvent(k);
    frame();
    EXPECT_TRUE(backKeyUp());
    // Still held from the press at the start, which shows that the refused release had no effect.
    EXPECT_TRUE(pointerHeld());
}

TEST_F(Input, OnlyTheFirstFingerMovesThePointer) {
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 1;
    // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 are the middle of the
    // 720 x 1280 canvas: 360, 640.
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
    // The event is still a finger-up; only the id changes, back to the finger that holds the
    // pointer.
    f.tfinger.fingerId = 1;
    handleSdlEvent(f);
    frame();
    EXPECT_TRUE(pointerReleased());
}

namespace {
// Sets the type and the state field together, so that they agree as in an event from SDL.
SDL_Event padButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
// An axis value runs from -32768 to 32767, with 0 at rest.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
}  // namespace

TEST_F(Input, GamepadButtonsAreThePadKeysAndBIsTheBackKey) {
    struct Case {
        Uint8 button;
        Key key;
    };
    // B and the pad's Back button share the Escape key. Each button is released before the next is
    // pressed, so the second one is seen as a new press.
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, Key::PadA},          {SDL_CONTROLLER_BUTTON_B, Key::Escape},
                          {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},     {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
                          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
                          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight}};
    for (const Case& c : cases) {
        EXPECT_TRUE(handleSdlEvent(padButton(c.button, true)));
        frame();
        EXPECT_TRUE(keyDown(c.key)) << keyName(c.key);
        EXPECT_TRUE(handleSdlEvent(padButton(c.button, false)));
        frame();
        EXPECT_TRUE(keyUp(c.key)) << keyName(c.key);
    }
    EXPECT_FALSE(handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_X, true))) << "unused buttons are left alone";
}

TEST_F(Input, TheStickPressesADirectionPastHalfWayAndLetsGoUnderAThird) {
    struct Step {
        Uint8 axis;
        Sint16 value;
        Key key;
        bool held;
    };
    // Half way is about 16384 and a third about 10922. The gap keeps a stick near one limit from
    // flickering: 12000 does not press a direction, but holds one already pressed. The steps run
    // in order and build on each other.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, Key::PadRight, false},  // under half way
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, Key::PadRight, true},
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, Key::PadRight, true},   // over a third: still held
        {SDL_CONTROLLER_AXIS_LEFTX, 9000, Key::PadRight, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, Key::PadLeft, true},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, Key::PadLeft, false},   // straight across
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, Key::PadDown, true},    // SDL's y points down
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, Key::PadUp, true},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, Key::PadDown, false},
    };
    for (const Step& s : steps) {
        handleSdlEvent(padAxis(s.axis, s.value));
        frame();
        EXPECT_EQ(key(s.key), s.held) << keyName(s.key) << " at " << s.value;
    }
    // The step to 32767 checked only that left was let go, and no later step moved this axis.
    EXPECT_TRUE(key(Key::PadRight)) << "the last push across still holds right";
    // The right stick drives no keys, so its events are not taken.
    EXPECT_FALSE(handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000)));
    // Both axes go back to rest, so the test does not end with a pushed stick.
    handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
}

TEST_F(Input, APadPulledOutLetsItsKeysGo) {
    handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
    handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000));
    frame();
    ASSERT_TRUE(key(Key::PadA));
    ASSERT_TRUE(key(Key::PadDown));
    // No button-up or axis event comes before the removal, so the removal itself has to release
    // what the pad held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_TRUE(handleSdlEvent(removed));
    frame();
    EXPECT_FALSE(key(Key::PadA));
    EXPECT_FALSE(key(Key::PadDown));
    // A pad plugged in again starts from rest: the stick's first push presses anew.
    handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000));
    frame();
    // A new press is needed here, so this would fail if the stick's old direction were still
    // remembered as pressed.
    EXPECT_TRUE(keyDown(Key::PadDown));
    // Removing the pad again lets go of the direction just pressed.
    handleSdlEvent(removed);
}
