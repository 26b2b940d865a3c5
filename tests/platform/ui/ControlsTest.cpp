/*
 * Feeds pointer and key input to buttons, toggles and a scroll view and checks which clicks and
 * state changes come out. Each test builds a canvas from JSON, fetches components by path and
 * hooks counters to their listeners. Input is queued and acts when a frame runs, so a check on its
 * effect comes after `frame()`, `frames()` or a drag. Positions are screen pixels, with authored
 * controls centred on `kCentre` unless stretched or scrolled.
 */
#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

using namespace sw;
using namespace sw::ui;
using swtest::canvas;

namespace {
struct Controls : swtest::UiTest {};

// Counts the calls an authored button binding makes.
class ClickCounter : public Component {
public:
    int clicks = 0;
    // Reached by name from the `onClick` entry in the scene JSON, so renaming it also means
    // changing the `method` string there.
    void Count() { ++clicks; }
};
// Nothing reads this constant; it exists so that its initialiser registers the component before
// any scene JSON asks for a "ClickCounter".
[[maybe_unused]] const bool kClickCounterDeclared = SW_REGISTER_COMPONENT(ClickCounter);
[[maybe_unused]] const bool kClickCounterCountOffered = SW_UI_ACTION(ClickCounter, Count);

// A bare object without its canvas, so tests can append siblings or nest it in a parent. Centred
// on the screen it spans x 240 to 480 and y 588 to 692. The label is stretched over the whole
// button, so a press at the centre lands on the label first.
const char* kButton = R"({"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [240, 104]},
    {"type": "Image", "sprite": "Sprites/UI/Buttons/button_green"}, {"type": "Button"}],
    "children": [{"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Label", "text": "PLAY"}]}]})";
// The middle of a 720 x 1280 screen.
const Vec2 kCentre{360, 640};
}  // namespace

TEST_F(Controls, ATapOnTheButtonOrItsLabelClicksItOnce) {
    build(canvas("Canvas", kButton));
    auto* b = get<Button>("Canvas/Play");
    int clicks = 0;
    b->onClick.add([&] { ++clicks; });
    down(kCentre);
    // Ten frames give the press animation time to reach its pressed scale before it is compared.
    frames(10);
    EXPECT_EQ(clicks, 0) << "a click comes with the release";
    EXPECT_TRUE(b->isPressed());
    EXPECT_NEAR(b->visualScale(), b->pressedScale, 0.01) << "pressed down";
    EXPECT_EQ(get<Image>("Canvas/Play")->tint, b->pressedColor) << "and tinted";
    EXPECT_EQ(find("Canvas/Play")->localScale(), Vec3(1, 1, 1)) << "the punch leaves the transform alone";
    up(kCentre);
    frame();
    EXPECT_EQ(clicks, 1) << "the label over the button passes the tap up to it";
    EXPECT_FALSE(b->isPressed());
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        frame();
        peak = std::max(peak, b->visualScale());
    }
    EXPECT_GT(peak, 1.0f) << "a springy overshoot on release";
    // The comparison is exact, so the animation has to end on 1 itself and not merely come close
    // to it.
    EXPECT_EQ(b->visualScale(), 1.0f) << "settled within a second";

    EXPECT_TRUE(tap("Canvas/Play"));
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, TappingByPathNeedsAVisibleUncoveredControl) {
    // The cover is a later sibling, so it lies on top. At 720 x 200 it hides the whole 240 x 104
    // button, and being half transparent does not let taps through.
    build(canvas("Canvas", std::string(kButton) + R"(, {"name": "Cover", "components": [{"type": "RectTransform", "sizeDelta": [720, 200]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}]})"));
    log::Capture logs;
    EXPECT_FALSE(tap("Canvas/Play"));
    EXPECT_TRUE(logs.contains("is covered by \"Canvas/Cover\""));
    EXPECT_FALSE(tap("Canvas/Nothing"));
    // Runs a frame so that a press wrongly queued by either refused tap would show up here.
    frame();
    EXPECT_FALSE(input::pointerPressed()) << "nothing was queued";
    find("Canvas/Cover")->setActive(false);
    EXPECT_TRUE(tap("Canvas/Play"));
}

TEST_F(Controls, ReleasingAwayFromTheButtonCancelsTheClick) {
    build(canvas("Canvas", kButton));
    int clicks = 0;
    get<Button>("Canvas/Play")->onClick.add([&] { ++clicks; });
    // The button's top edge is at 640 + 52 = 692, so a release at y 900 is well outside it.
    drag(kCentre, {360, 900}, 5);
    EXPECT_EQ(clicks, 0);
    drag(kCentre, {370, 650}, 3);
    EXPECT_EQ(clicks, 1) << "a small slide that stays on the button still clicks";
}

TEST_F(Controls, ADragOfTheScrollViewAroundAButtonCancelsItsClick) {
    // The content is 1200 wider than the view, which leaves 600 of travel to each side, so a short
    // drag never meets the scroll limit. Without inertia the content rests exactly where the
    // finger left it.
    build(canvas("Canvas", R"({"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]},
        {"type": "Image", "color": [0, 0, 0, 0.3]}, {"type": "Mask"},
        {"type": "ScrollRect", "content": {"ref": "Scroll/Content"}, "vertical": false, "inertia": false}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [1800, 400]}], "children": [)" +
                               std::string(kButton) + "]}]}"));
    int clicks = 0;
    get<Button>("Canvas/Scroll/Content/Play")->onClick.add([&] { ++clicks; });
    auto* content = get<RectTransform>("Canvas/Scroll/Content");
    drag(kCentre, {300, 640}, 6);
    EXPECT_EQ(clicks, 0) << "the drag took the press away from the button";
    EXPECT_FALSE(get<Button>("Canvas/Scroll/Content/Play")->isPressed());
    EXPECT_NEAR(content->anchoredPosition().x, -60, 1e-3) << "the content followed the finger";
    EXPECT_EQ(content->anchoredPosition().y, 0.0f) << "a horizontal scroll view does not move up and down";

    // The content still sits 60 to the left, so the button now spans x 180 to 420 and both ends of
    // this 5 pixel slide are on it.
    drag(kCentre, {365, 640}, 2);
    EXPECT_EQ(clicks, 1) << "below the drag threshold a press stays a tap";
}

TEST_F(Controls, NonInteractableButtonsDoNotClick) {
    build(canvas("Canvas", R"({"name": "Group", "components": [{"type": "CanvasGroup"}], "children": [)" + std::string(kButton) + "]}"));
    auto* b = get<Button>("Canvas/Group/Play");
    int clicks = 0;
    b->onClick.add([&] { ++clicks; });
    b->setInteractable(false);
    tapAt(kCentre);
    frame();
    // A direct call from code has to respect the disabled state just as a pointer tap does.
    b->click();
    EXPECT_EQ(clicks, 0);
    b->setInteractable(true);
    // The button's own flag is true again here, so only the group can be what blocks it.
    get<CanvasGroup>("Canvas/Group")->interactable = false;
    EXPECT_FALSE(b->isInteractable()) << "a group above can switch its buttons off";
    tapAt(kCentre);
    frame();
    EXPECT_EQ(clicks, 0);
    get<CanvasGroup>("Canvas/Group")->interactable = true;
    tapAt(kCentre);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ClickListenersCanBeRemovedOneByOneOrAllAtOnce) {
    build(canvas("Canvas", kButton));
    auto* b = get<Button>("Canvas/Play");
    std::string calls;
    int a = b->onClick.add([&] { calls += "a"; });
    b->onClick.add([&] { calls += "b"; });
    b->onClick.add([&] { calls += "c"; });
    b->click();
    b->onClick.remove(a);
    b->click();
    b->onClick.removeAll();
    b->click();
    // Listeners run in the order they were added: "abc" first, "bc" once a is removed, and nothing
    // after `removeAll()`.
    EXPECT_EQ(calls, "abcbc");
}

TEST_F(Controls, AuthoredBindingsKeysAndPressFiring) {
    build(canvas("Canvas", R"({"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Fire", "components": [{"type": "RectTransform", "sizeDelta": [720, 1280]}, {"type": "Image"},
        {"type": "Button", "fireOnPress": true, "keys": ["Space", "Enter"],
         "onClick": [{"target": {"ref": "Counter", "component": "ClickCounter"}, "method": "Count"}]}]},
        {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [720, 1280]}, {"type": "Image"}]})"));
    auto* counter = get<ClickCounter>("Canvas/Counter");
    SceneObject* panel = find("Canvas/Panel");
    // The panel covers the whole button, so it must be hidden before the first press.
    panel->setActive(false);
    down(kCentre);
    frame();
    EXPECT_EQ(counter->clicks, 1) << "a fire button answers the press";
    up(kCentre);
    frame();
    EXPECT_EQ(counter->clicks, 1) << "and not the release";
    input::injectKey(input::Key::Space, true);
    // Space stays down over two frames, so a click for every frame held would give 3 instead of 2.
    frame();
    frame();
    EXPECT_EQ(counter->clicks, 2) << "a key clicks once when it goes down";
    input::injectKey(input::Key::Space, false);
    input::injectKey(input::Key::Enter, true);
    frame();
    EXPECT_EQ(counter->clicks, 3);
    input::injectKey(input::Key::Enter, false);

    // A panel over the button takes its keys as it takes its taps.
    panel->setActive(true);
    for (input::Key k : {input::Key::Space, input::Key::Enter}) {
        // Down and up are queued before the same frame, so even a keystroke that short has to be
        // noticed.
        input::injectKey(k, true);
        input::injectKey(k, false);
        frame();
    }
    EXPECT_EQ(counter->clicks, 3) << "covered";
    panel->setActive(false);
    input::injectKey(input::Key::Space, true);
    input::injectKey(input::Key::Space, false);
    frame();
    EXPECT_EQ(counter->clicks, 4) << "uncovered again";

    // Keys changed in code after the button was made count from the next frame.
    get<Button>("Canvas/Fire")->keys = {"Backspace"};
    for (input::Key k : {input::Key::Space, input::Key::Backspace}) {
        input::injectKey(k, true);
        input::injectKey(k, false);
        frame();
    }
    // Space is tried first and must add nothing; Backspace then takes the count from 4 to 5.
    EXPECT_EQ(counter->clicks, 5) << "Backspace clicks, Space no longer";
}

TEST_F(Controls, TogglesFlipAndTheirListenersCanAllBeRemoved) {
    // One child serves as both the graphic that fades and the knob that slides. A travel of 60
    // puts it 30 either side of the middle.
    build(canvas("Canvas", R"({"name": "Sound", "components": [{"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "Image"},
        {"type": "Toggle", "isOn": false, "graphic": {"ref": "Sound/Knob"}, "knob": {"ref": "Sound/Knob"}, "knobTravel": 60}],
        "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]})"));
    auto* t = get<Toggle>("Canvas/Sound");
    auto* knob = get<Image>("Canvas/Sound/Knob");
    std::vector<bool> heard;
    t->onValueChanged.add([&](bool on) { heard.push_back(on); });
    EXPECT_EQ(knob->fade, 0.0f) << "the graphic is hidden while off";
    tapAt(kCentre);
    // Leaves time for the fade and the slide to finish, since both are compared exactly.
    frames(20);
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(knob->fade, 1.0f);
    EXPECT_EQ(get<RectTransform>("Canvas/Sound/Knob")->anchoredPosition().x, 30.0f) << "the knob slid to the right";
    t->setIsOn(true);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "setting the same state tells nobody";

    // The settings screen: remove every listener, mirror the saved value, add its own listener.
    t->onValueChanged.removeAll();
    t->setIsOn(false);
    EXPECT_EQ(heard.size(), 1u);
    int wired = 0;
    t->onValueChanged.add([&](bool) { ++wired; });
    t->onValueChanged.removeAll();
    t->onValueChanged.add([&](bool) { ++wired; });
    // Turned on silently, so the tap below flips it off and makes the one call that is counted. A
    // surviving first listener would make it 2.
    t->setIsOnWithoutNotify(true);
    tapAt(kCentre);
    frame();
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(wired, 1) << "re-wiring after removing all does not double the listeners";
}
