/*
 * Builds small canvases from JSON text and asks which object a tap at a screen point would land
 * on, covering drawing order, canvas sorting, fade groups, masks and turned parents. One helper
 * writes each image node, and another turns the object hit into its name for the comparison. No
 * frame runs between building or changing a scene and asking, so the hit test has to see each
 * change at once.
 */
#include "UiFixture.h"
#include "platform/ui/Automation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"

using namespace sw;
using namespace sw::ui;
using swtest::canvas;

namespace {
struct HitTest : swtest::UiTest {};

// An image of `w` x `h` canvas units centred at canvas point (x, y).
std::string image(const std::string& name, float x, float y, float w, float h, const std::string& extra = "",
                  const std::string& children = "") {
    // `extra` is spliced in right after the Image's type, so it must begin with its own comma.
    // `children` is the inside of a JSON array: nodes joined by commas, or nothing.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) +
           "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," + std::to_string(h) +
           R"(]}, {"type": "Image")" + extra + R"(}], "children": [)" + children + "]}";
}

std::string hitName(Vec2 screen) {
    SceneObject* o = hitAt(screen);
    return o ? o->name : "";
}
}  // namespace

// Screen point (360, 640) is the canvas origin.
TEST_F(HitTest, TheTopmostControlTakesTheTapInReverseDrawingOrder) {
    build(canvas("Canvas", image("Back", 0, 0, 400, 400) + "," + image("Front", 100, 0, 200, 200) + "," +
                               image("Glass", 0, 0, 720, 1280, R"(, "raycastTarget": false)")));
    // Front covers screen x 360 to 560 and Back covers 160 to 560, so 460 lies in both and 200 in
    // Back alone.
    EXPECT_EQ(hitName({460, 640}), "Front") << "later siblings draw and hit on top";
    EXPECT_EQ(hitName({200, 640}), "Back");
    EXPECT_EQ(hitName({10, 10}), "") << "the glass takes no taps";
}

TEST_F(HitTest, AHigherSortingOrderWinsWhateverTheCreationOrder) {
    // The expected winner is built first, so ranking canvases by creation, latest on top, would
    // give B and fail.
    build(canvas("Over", image("A", 0, 0, 100, 100), 5));
    build(canvas("Under", image("B", 0, 0, 100, 100), 1));
    EXPECT_EQ(hitName({360, 640}), "A");
    find("Over")->setActive(false);
    EXPECT_EQ(hitName({360, 640}), "B") << "inactive canvases take no taps";
}

TEST_F(HitTest, AFadeGroupThatDoesNotBlockLetsTapsThrough) {
    build(canvas("Canvas", image("Back", 0, 0, 400, 400) + "," +
                               R"({"name": "Group", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [)" +
                               image("Front", 0, 0, 200, 200) + "]}"));
    EXPECT_EQ(hitName({360, 640}), "Front") << "a half-faded group still takes taps";
    get<CanvasGroup>("Canvas/Group")->blocksRaycasts = false;
    EXPECT_EQ(hitName({360, 640}), "Back");
    get<CanvasGroup>("Canvas/Group")->setAlpha(4);
    EXPECT_EQ(get<CanvasGroup>("Canvas/Group")->alpha(), 1.0f) << "opacity stays within 0..1";
}

TEST_F(HitTest, AMaskClipsItsChildrenForTaps) {
    // A 200 x 200 window holding a 600-wide strip: the strip's parts outside the window are not there.
    build(canvas("Canvas", image("Back", 0, 0, 720, 1280) + "," +
                               image("Window", 0, 0, 200, 200, "", image("Strip", 0, 0, 600, 100)) ));
    find("Canvas/Window")->addComponent<Mask>();
    EXPECT_EQ(hitName({360, 640}), "Strip");
    // Screen x 610 is still within the strip's own 60 to 660, but past the window's right edge at
    // 460.
    EXPECT_EQ(hitName({360 + 250, 640}), "Back") << "outside the mask the strip is not hit";
    // Point (450, 730) is in the window's corner, above the strip, which ends at y 690.
    EXPECT_EQ(hitName({360 + 90, 640 + 90}), "Window") << "the mask's own image still takes taps";
}

TEST_F(HitTest, NestedScaledAndRotatedParentsAreFollowed) {
    build(canvas("Canvas", R"({"name": "Turned", "rotation": 90, "scale": [2, 2, 1], "components": [{"type": "RectTransform",
        "anchoredPosition": [100, 0]}], "children": [)" + image("Bar", 50, 0, 100, 10) + "]}"));
    // Local (50, 0) of the child is 100 canvas units above the parent's origin after the turn and scale.
    EXPECT_EQ(hitName({360 + 100, 640 + 100}), "Bar");
    // The turned bar covers screen x 450 to 470, so 500 misses it; without the turn its 200 units
    // of length would reach that far.
    EXPECT_EQ(hitName({360 + 100 + 40, 640 + 100}), "") << "the bar is 20 wide after the turn";
    Vec2 p;
    ASSERT_TRUE(screenPointOf(*find("Canvas/Turned/Bar"), p));
    EXPECT_NEAR(p.x, 460, 1e-3);
    EXPECT_NEAR(p.y, 740, 1e-3);
}
