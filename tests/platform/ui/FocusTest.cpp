// Keyboard focus: reading order, arrow moves, pressing with Enter and Space, covered controls.
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Toggle.h"

using namespace sw;
using namespace sw::ui;
using swtest::canvas;

namespace {
struct Focus : swtest::UiTest {
    // Queues the down and the up together and runs one frame, so a whole keystroke is handled in
    // that frame and no key stays held for the next step.
    static void press(input::Key k) {
        input::injectKey(k, true);
        input::injectKey(k, false);
        frame();
    }
    // Gives "none" when nothing is focused, so that tests can compare names without checking for
    // null.
    std::string focusedName() {
        Selectable* s = focused();
        return s ? s->gameObject()->name : "none";
    }
};

// `extra` is pasted inside the Button component right after its type, so it must start with a
// comma, as in `, "keys": ["Space"]`. Positions are offsets from the canvas centre.
std::string button(const std::string& name, float x, float y, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [160, 100]}, {"type": "Image"}, {"type": "Button")" + extra + "}]}";
}

// A grid of four buttons, a fifth below them and a toggle at the bottom:
//   A B
//   C D
//    E
//    T
std::string grid() {
    // Joins the objects with commas but adds no brackets, so a caller can append another "," and a
    // further button.
    return button("A", -120, 300) + "," + button("B", 120, 310) + "," + button("C", -120, 100) + "," +
           button("D", 120, 100) + "," + button("E", 0, -100) + "," +
           R"({"name": "T", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [120, 60]},
               {"type": "Image"}, {"type": "Toggle", "isOn": false}]})";
}
}  // namespace

TEST_F(Focus, TabWalksTheControlsInReadingOrderAndSkipsTheUnusableOnes) {
    build(canvas("Canvas", grid()));
    get<Button>("Canvas/D")->setInteractable(false);
    frame();
    EXPECT_EQ(focusedName(), "none") << "nothing is focused before a key asks";
    std::vector<std::string> seen;
    // Five controls are usable, so the sixth Tab shows the wrap back to A.
    for (int i = 0; i < 6; ++i) {
        press(input::Key::Tab);
        seen.push_back(focusedName());
    }
    // B sits 10 px higher than A but in the same row; D cannot be pressed.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "E", "T", "A"}));
    EXPECT_TRUE(moveFocus(FocusMove::Previous));
    EXPECT_EQ(focusedName(), "T") << "backwards wraps too";
}

TEST_F(Focus, ArrowsMoveToTheNearestControlThatWayAndStopAtTheEdge) {
    build(canvas("Canvas", grid()));
    frame();
    press(input::Key::Down);
    EXPECT_EQ(focusedName(), "A") << "the first move takes the first control";
    struct Step {
        input::Key key;
        const char* expected;
    };
    // Each step starts where the one before ended: B, D, C, E, T, then T again because nothing
    // lies below it. Going up from E, C and D are equally near at 120 to either side, and C, the
    // earlier in reading order, is expected. The last Left finds nothing beyond C.
    const Step steps[] = {{input::Key::Right, "B"}, {input::Key::Down, "D"}, {input::Key::Left, "C"},
                          {input::Key::Down, "E"},  {input::Key::Down, "T"}, {input::Key::Down, "T"},
                          {input::Key::Up, "E"},    {input::Key::Up, "C"},   {input::Key::Left, "C"}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focusedName(), s.expected) << input::keyName(s.key);
    }
}

TEST_F(Focus, EnterAndSpacePressTheFocusedControlOnly) {
    build(canvas("Canvas", grid() + "," + button("Fire", 0, -520, R"(, "keys": ["Space"])")));
    int a = 0, fire = 0;
    get<Button>("Canvas/A")->onClick.add([&] { ++a; });
    get<Button>("Canvas/Fire")->onClick.add([&] { ++fire; });
    std::vector<bool> changes;
    get<Toggle>("Canvas/T")->onValueChanged.add([&](bool on) { changes.push_back(on); });
    frame();

    // Fire is bound to Space, the same key that presses a focused control, so the outcome depends
    // on whether anything holds the focus.
    press(input::Key::Space);
    EXPECT_EQ(fire, 1) << "with nothing focused the key-bound button answers";
    press(input::Key::Tab);
    press(input::Key::Enter);
    EXPECT_EQ(a, 1);
    press(input::Key::Space);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(fire, 1) << "the focused control took the keystroke";

    setFocus(get<Toggle>("Canvas/T"));
    press(input::Key::Space);
    press(input::Key::Enter);
    // The toggle starts off, so Space turns it on and Enter turns it off again.
    EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "a focused toggle flips as on a tap";

    // This point falls in the gap between A, which ends at x 320, and B, which starts at x 400, so
    // the press hits no button.
    down({360, 900});
    up({360, 900});
    frame();
    EXPECT_EQ(focusedName(), "none") << "a pointer press hides the focus";
    render::Rect r;
    EXPECT_FALSE(focusRect(r));
}

TEST_F(Focus, ACoveringPanelKeepsTheFocusOnItsOwnControls) {
    build(canvas("Canvas", grid()));
    frame();
    setFocus(get<Button>("Canvas/A"));
    ASSERT_EQ(focusedName(), "A");
    // A dialog with a full-screen backdrop and two buttons of its own.
    build(canvas("Dialog", R"({"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}]},)" +
                               button("Yes", -120, 0) + "," + button("No", 120, 0), 10));
    // Building the dialog does not move the focus by itself; the covered button is expected to
    // lose it once a frame has run.
    frame();
    EXPECT_EQ(focusedName(), "none") << "the covered control lost the focus";
    press(input::Key::Tab);
    EXPECT_EQ(focusedName(), "Yes");
    press(input::Key::Right);
    EXPECT_EQ(focusedName(), "No");
    // The grid's D and E lie further down on the covered canvas, so a search that ignored covering
    // would leave the dialog here.
    press(input::Key::Down);
    EXPECT_EQ(focusedName(), "No") << "nothing below inside the dialog";
    render::Rect r;
    ASSERT_TRUE(focusRect(r));
    // No sits 120 right of the screen's centre at x 360, so the ring is centred on x 480.
    EXPECT_NEAR(r.x + r.w / 2, 360 + 120, 0.5) << "the ring outlines the focused control";
    EXPECT_NEAR(r.w, 160, 0.5);
}

TEST_F(Focus, APadMovesWithItsDirectionsAndPressesWithA) {
    build(canvas("Canvas", grid() + "," + button("Fire", 0, -520, R"(, "keys": ["Space", "PadA"])")));
    int b = 0, fire = 0;
    get<Button>("Canvas/B")->onClick.add([&] { ++b; });
    get<Button>("Canvas/Fire")->onClick.add([&] { ++fire; });
    frame();
    press(input::Key::PadA);
    EXPECT_EQ(fire, 1) << "with nothing focused A is the fire button's";
    // The first move only takes A. The next three go to B, D and back up to B.
    press(input::Key::PadDown);
    press(input::Key::PadRight);
    press(input::Key::PadDown);
    press(input::Key::PadUp);
    EXPECT_EQ(focusedName(), "B");
    // Goes to A and back to B, so the press below must reach the control focused last.
    press(input::Key::PadLeft);
    press(input::Key::PadRight);
    press(input::Key::PadA);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(fire, 1) << "the focused control took A";
}
