// Moving the focus between controls and pressing the focused one, by keys and gamepad keys.
#include "UiFixture.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Focus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

using namespace sw;
using namespace sw::ui;
using input::Key;
using swtest::canvas;

namespace {

// A 120 x 80 control at canvas point (x, y) (screen = canvas + (360, 640)).
std::string control(const std::string& name, float x, float y, const std::string& type = "Button",
                    const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [120, 80]}, {"type": "Image")" + extra +
           R"(}, {"type": ")" + type + R"("}]})";
}

// A 2 x 2 grid of buttons, a toggle below, an invisible button (a transparent fire area) and a
// disabled one.
struct Focus : swtest::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        build(canvas("Menu", control("TopLeft", -150, 200) + "," + control("TopRight", 150, 200) + "," +
                                 control("BottomLeft", -150, 0) + "," + control("BottomRight", 150, 0) + "," +
                                 control("Sound", 0, -200, "Toggle") + "," +
                                 control("Glass", 0, -500, "Button", R"(, "color": "#00000000")") + "," +
                                 control("Off", 300, -400)));
        get<Button>("Menu/Off")->interactable = false;
        for (const char* name : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"})
            get<Button>(std::string("Menu/") + name)->onClick.add([this, name] { clicks.push_back(name); });
        frame();
    }
    static std::string focusName() {
        SceneObject* o = focused();
        return o ? o->name : "";
    }
    static void press(Key k) {
        input::injectKey(k, true);
        input::injectKey(k, false);
        frame();
    }
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(Focus, OnlyVisibleUsableUncoveredControlsTakeTheFocusInReadingOrder) {
    std::vector<std::string> names;
    for (SceneObject* o : focusableControls()) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Sound"}))
        << "the transparent and the disabled buttons are left out";
    EXPECT_FALSE(setFocus(find("Menu/Off")));
    EXPECT_EQ(focused(), nullptr);

    // A panel over the grid hides what it covers.
    build(canvas("Panel", control("Ok", 0, 100), 5));
    find("Panel/Ok")->getComponent<RectTransform>()->setSizeDelta({720, 400});
    frame();
    names.clear();
    for (SceneObject* o : focusableControls()) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ok", "Sound"}));
}

TEST_F(Focus, DirectionsGoToTheNearestControlThatWayAndStopAtTheEdge) {
    struct Step {
        Key key;
        const char* expect;
    };
    // Nothing is focused at first: the first direction picks the first control.
    const Step steps[] = {{Key::PadRight, "TopLeft"}, {Key::PadRight, "TopRight"}, {Key::Right, "TopRight"},
                          {Key::PadDown, "BottomRight"}, {Key::Down, "Sound"}, {Key::PadDown, "Sound"},
                          {Key::PadUp, "BottomLeft"}, {Key::Up, "TopLeft"},   {Key::PadLeft, "TopLeft"},
                          {Key::Tab, "TopRight"},       {Key::Tab, "BottomLeft"}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focusName(), s.expect) << "after " << input::keyName(s.key);
    }
}

TEST_F(Focus, ConfirmPressesTheFocusedControlOnlyAndAPointerPressDropsTheFocus) {
    press(Key::PadA);
    EXPECT_TRUE(clicks.empty()) << "no focus, nothing pressed";

    press(Key::PadDown);
    press(Key::PadRight);
    ASSERT_EQ(focusName(), "TopRight");
    press(Key::PadA);
    press(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"TopRight", "TopRight"}));

    setFocus(find("Menu/Sound"));
    auto* sound = get<Toggle>("Menu/Sound");
    const bool was = sound->isOn();
    press(Key::PadA);
    EXPECT_EQ(sound->isOn(), !was) << "a focused toggle flips";

    down({10, 10});
    frame();
    EXPECT_EQ(focused(), nullptr) << "the mouse takes over";
    up({10, 10});
    frame();
}

TEST_F(Focus, AButtonKeyWaitsWhileAnotherControlHasTheFocus) {
    // The invisible fire area answers Enter and the pad's A itself, like the game's fire button.
    int fired = 0;
    auto* glass = get<Button>("Menu/Glass");
    glass->keys = {"Enter", "PadA", "Space"};
    glass->onClick.add([&] { ++fired; });
    press(Key::PadA);
    EXPECT_EQ(fired, 1) << "with no focus the key is the button's";

    press(Key::PadDown);
    press(Key::PadA);
    press(Key::Space);
    EXPECT_EQ(fired, 2) << "only Space, not the confirm key, reaches it while a control is focused";
    EXPECT_EQ(clicks, (std::vector<std::string>{"TopLeft"}));

    // The focused control goes away (a dialog closes): the key is the button's again.
    find("Menu/TopLeft")->setActive(false);
    press(Key::PadA);
    EXPECT_EQ(fired, 3);
}

TEST_F(Focus, TheRingIsDrawnAroundTheFocusedControlOverEverything) {
    auto rings = [] {
        int n = 0;
        render::DrawList list;
        render::collect(list);
        for (const render::DrawItem& item : list.items())
            if (const auto* r = std::get_if<render::RectItem>(&item); r && r->borderWidth > 0 && r->layer > render::kOverlayLayer) {
                ++n;
                // TopLeft spans screen x 150..270, y 800..880.
                EXPECT_LT(r->rect.x, 150);
                EXPECT_GT(r->rect.x + r->rect.w, 270);
                EXPECT_LT(r->rect.y, 800);
                EXPECT_GT(r->rect.y + r->rect.h, 880);
            }
        return n;
    };
    EXPECT_EQ(rings(), 0);
    press(Key::PadDown);
    EXPECT_EQ(rings(), 1);
}
