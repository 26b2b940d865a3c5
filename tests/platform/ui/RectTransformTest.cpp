/*
 * Checks how anchors, pivot, offset and size turn into a local position and a size, and how
 * canvas, screen and world points map onto each other. Scenes come from JSON on a 720 x 1280
 * screen, and expected values are worked out by hand from the parent's rectangle. The tests go
 * both ways: layout values must place the object, and a direct write of the local position must
 * come back as an anchored position. Only the tween test runs frames; elsewhere the layout must be
 * right as soon as it is read.
 */
#include "UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

using namespace sw;
using namespace sw::ui;
using swtest::canvas;

namespace {
struct Layout : swtest::UiTest {};

// One placement: the five layout inputs, then the local position and size they must give inside
// the 400 x 200 panel. `what` names both the created object and the failing row.
struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 localPos, size;
};
}  // namespace

// The parent is 400 x 200 with a centred pivot, so its rectangle runs from (-200, -100) to (200, 100).
TEST_F(Layout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // The reference point lies between the anchors at the pivot's fraction, and the local position
    // is that point plus the anchored offset. In the bottom-left row it is (-200, -100), and
    // adding (5, 5) gives (-195, -95). Size is the anchor span plus sizeDelta: with a margin, 400
    // - 20 by 200 - 20 gives 380 x 180.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40}, {10, 20}, {50, 40}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 40}, {-195, -95}, {50, 40}},
        {"top-right, pivot at its top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40}, {190, 90}, {50, 40}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {0, 0}, {380, 180}},
        {"stretched across, pivot left", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, -30}, {0, 60}, {-200, -30}, {400, 60}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {0, 100}, {400, 50}},
    };
    build(canvas("Canvas", R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}]})"));
    SceneObject* panel = find("Canvas/Panel");
    for (const Case& c : cases) {
        SceneObject* o = world().create(c.what, panel);
        auto* r = o->addComponent<RectTransform>();
        r->setAnchors(c.anchorMin, c.anchorMax);
        r->setPivot(c.pivot);
        r->setSizeDelta(c.sizeDelta);
        r->setAnchoredPosition(c.anchored);
        EXPECT_NEAR(o->localPosition().x, c.localPos.x, 1e-3) << c.what;
        EXPECT_NEAR(o->localPosition().y, c.localPos.y, 1e-3) << c.what;
        EXPECT_NEAR(r->width(), c.size.x, 1e-3) << c.what;
        EXPECT_NEAR(r->height(), c.size.y, 1e-3) << c.what;
        // The offset must also read back as it was written, though the object's stored place is
        // relative to the parent's pivot and not to the anchors.
        EXPECT_NEAR(r->anchoredPosition().x, c.anchored.x, 1e-3) << c.what;
        EXPECT_NEAR(r->anchoredPosition().y, c.anchored.y, 1e-3) << c.what;
    }
}

TEST_F(Layout, AuthoredValuesPlaceTheObjectWhenItIsCreated) {
    // The position of 999 is there to be overridden: x and y must be replaced by the layout, and
    // only z may survive.
    build(canvas("Canvas", R"({"name": "Bar", "position": [999, 999, 3], "components": [{"type": "RectTransform",
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [-40, 120]}]})"));
    SceneObject* bar = find("Canvas/Bar");
    auto* r = bar->getComponent<RectTransform>();
    // The canvas is the 720 x 1280 screen: its top edge is at y = 640.
    EXPECT_EQ(bar->localPosition(), Vec3(0, 600, 3)) << "x and y come from the anchors, z stays";
    // Width is the 720 span plus -40. Both anchors have y = 1, so there is no vertical span and
    // the height is sizeDelta's 120 alone.
    EXPECT_EQ(r->size(), Vec2(680, 120));
    EXPECT_EQ(r->rect().y, -120.0f) << "pivot at the top: the rectangle hangs below the origin";
}

TEST_F(Layout, ResizingAParentKeepsTheChildrensAnchoredPositions) {
    build(canvas("Canvas", R"({"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
                      "children": [{"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                    "anchoredPosition": [-10, -10], "sizeDelta": [20, 20]}]}]}]})"));
    auto* box = get<RectTransform>("Canvas/Box");
    SceneObject* corner = find("Canvas/Box/Fill/Corner");
    // Fill is as large as Box, so its top right corner is (100, 100) from the centre, and the
    // offset of -10 on each axis gives (90, 90).
    EXPECT_EQ(corner->localPosition().xy(), Vec2(90, 90));
    box->setSizeDelta({400, 100});
    EXPECT_EQ(get<RectTransform>("Canvas/Box/Fill")->size(), Vec2(400, 100));
    // Box is now 400 x 100, its corner is at (200, 50), and the same offset gives (190, 40).
    // Fill's own values were never touched, so the change has to travel through it.
    EXPECT_EQ(corner->localPosition().xy(), Vec2(190, 40)) << "a grandchild of a stretched child follows too";
    // Moving the pivot shifts where the rectangle lies around Box's origin, which may change local
    // positions below it but not the authored offsets.
    box->setPivot({0, 0});
    EXPECT_EQ(corner->getComponent<RectTransform>()->anchoredPosition(), Vec2(-10, -10));
}

TEST_F(Layout, TweensOfTheLocalPositionMoveTheAnchoredPosition) {
    build(canvas("Canvas", R"({"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
        "anchoredPosition": [0, -100]}]})"));
    SceneObject* top = find("Canvas/Top");
    // The tween lasts 0.2 s and 20 frames are a third of a second, so it has finished before the
    // check.
    tween::moveLocalY(top, 400, 0.2f);
    frames(20);
    // The anchor is the canvas' top edge at y = 640, so a local y of 400 reads as an offset of
    // -240.
    EXPECT_NEAR(top->getComponent<RectTransform>()->anchoredPosition().y, 400 - 640, 1e-3);
}

TEST_F(Layout, TheRootCanvasIsTheScreenDividedByItsScale) {
    // The authored 5 x 5 must have no effect, since a root canvas takes its size from the screen.
    // Both axes give the same ratio, 720/1080 = 1280/1920 = 2/3, so the match weight of 0.5 does
    // not influence the result.
    build(R"({"name": "Canvas", "components": [{"type": "RectTransform", "sizeDelta": [5, 5]}, {"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}]})");
    auto* c = get<Canvas>("Canvas");
    EXPECT_NEAR(c->scaleFactor(), 720.0f / 1080.0f, 1e-5);
    EXPECT_NEAR(get<RectTransform>("Canvas")->width(), 1080, 1e-2);
    EXPECT_NEAR(get<RectTransform>("Canvas")->height(), 1920, 1e-2);
    EXPECT_EQ(c->canvasToScreen().apply({0, 0}), Vec2(360, 640)) << "canvas origin at the screen's centre";

    // This scaler belongs to no object: the factor is computed from its fields and the screen size
    // passed in.
    CanvasScaler fixed;
    fixed.uiScaleMode = ScaleMode::ConstantPixelSize;
    fixed.scaleFactor = 2;
    EXPECT_EQ(fixed.scaleFactorFor({720, 1280}), 2.0f);
    fixed.scaleFactor = -1;
    EXPECT_EQ(fixed.scaleFactorFor({720, 1280}), 1.0f) << "a bad factor falls back to 1";
}

TEST_F(Layout, PreferredSizeComesFromTheContent) {
    build(canvas("Canvas", R"({"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
        {"type": "Image", "sprite": "Sprites/UI/Buttons/button_green"}]},
        {"name": "Empty", "components": [{"type": "RectTransform", "sizeDelta": [30, 40]}]})"));
    // The authored 10 x 10 is ignored once there is a sprite to measure; an object without content
    // falls back to its own size, as the next line checks.
    EXPECT_EQ(get<RectTransform>("Canvas/Icon")->preferredSize(), Vec2(240, 104)) << "the sprite's pixels";
    EXPECT_EQ(get<RectTransform>("Canvas/Empty")->preferredSize(), Vec2(30, 40));
}

TEST_F(Layout, WorldAndCanvasPointsMeetThroughTheCamera) {
    // An orthographic size of 6.4 is half the view's height, so 12.8 world units fill 1280 pixels,
    // 100 to a unit, and half the width is 3.6.
    build(R"({"name": "Main Camera", "position": [1, 2, -10], "components": [{"type": "Camera", "orthographicSize": 6.4}]})");
    build(canvas("Canvas", ""));
    auto* c = get<Canvas>("Canvas");
    Vec2 p, back;
    ASSERT_TRUE(c->worldToCanvas({1, 2}, p));
    EXPECT_NEAR(p.x, 0, 1e-3) << "the camera's centre is the canvas' centre";
    EXPECT_NEAR(p.y, 0, 1e-3);
    ASSERT_TRUE(c->worldToCanvas({1, 2 + 6.4f}, p));
    EXPECT_NEAR(p.y, 640, 1e-2) << "the top of the view is the top of the canvas";
    ASSERT_TRUE(c->canvasToWorld({-360, -640}, back));
    EXPECT_NEAR(back.x, 1 - 3.6f, 1e-3);
    EXPECT_NEAR(back.y, 2 - 6.4f, 1e-3);
    // Screen points count from the bottom left corner, which is half a canvas left of and below
    // the canvas' origin.
    EXPECT_EQ(c->screenToCanvas({0, 0}), Vec2(-360, -640));
}
