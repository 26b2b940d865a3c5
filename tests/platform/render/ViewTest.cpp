// Letterboxing, the camera's screen size and screen <-> world conversion.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Viewport.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"

using namespace sw;
using namespace sw::render;

namespace {

TEST(Letterbox, FitsTheDesignCanvasAndCentresIt) {
    struct Case {
        int w, h;
        float scale, offX, offY;
    } cases[] = {
        {720, 1280, 1.0f, 0, 0},         // exactly the design
        {1440, 2560, 2.0f, 0, 0},        // high-DPI double
        {1920, 1080, 0.84375f, 656.25f, 0},  // landscape monitor: bars left and right
        {720, 1600, 1.0f, 0, 160},       // tall phone: bars top and bottom
        {360, 640, 0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Letterbox b = fitLetterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_NEAR(b.offsetX, c.offX, 1e-3f);
        EXPECT_NEAR(b.offsetY, c.offY, 1e-3f);
        // Design corners land on the canvas' corners; y flips.
        Vec2 bl = b.designToOutput({0, 0}), tr = b.designToOutput({720, 1280});
        EXPECT_NEAR(bl.x, c.offX, 1e-3f);
        EXPECT_NEAR(bl.y, c.offY + 1280 * c.scale, 1e-2f);
        EXPECT_NEAR(tr.x, c.offX + 720 * c.scale, 1e-2f);
        EXPECT_NEAR(tr.y, c.offY, 1e-3f);
        // Round trip.
        Vec2 d = b.outputToDesign(b.designToOutput({123, 456}));
        EXPECT_NEAR(d.x, 123, 1e-2f);
        EXPECT_NEAR(d.y, 456, 1e-2f);
    }
}

TEST(Letterbox, BarsAreOffTheCanvas) {
    Letterbox b = fitLetterbox(1920, 1080);
    EXPECT_FALSE(b.onCanvas({100, 500}));
    EXPECT_TRUE(b.onCanvas({960, 540}));
    EXPECT_FALSE(b.onCanvas({1900, 540}));
}

TEST(Letterbox, WindowPointsAndTouchesMapToDesignPixels) {
    // A high-DPI window of 540 x 960 points with 1080 x 1920 pixels.
    setViewport(fitLetterbox(1080, 1920));
    setWindowPointSize(540, 960);
    Vec2 d = windowPointToDesign({270, 480});
    EXPECT_NEAR(d.x, 360, 1e-3f);
    EXPECT_NEAR(d.y, 640, 1e-3f);
    Vec2 top = windowPointToDesign({0, 0});
    EXPECT_NEAR(top.y, 1280, 1e-3f);
    Vec2 t = touchToDesign({0.25f, 0.75f});
    EXPECT_NEAR(t.x, 180, 1e-3f);
    EXPECT_NEAR(t.y, 320, 1e-3f);
    setViewport(fitLetterbox(720, 1280));
    setWindowPointSize(720, 1280);
}

struct CameraView : ::testing::Test {
    void SetUp() override { engine::reset(); }
    void TearDown() override { engine::reset(); }
};

TEST_F(CameraView, ScreenSizeInWorldUnitsFollowsTheOrthographicSize) {
    EXPECT_EQ(screenHeightWorld(), 0.0f);  // no camera
    EXPECT_EQ(screenWidthWorld(), 0.0f);
    SceneObject* o = world().create("Main Camera");
    auto* cam = o->addComponent<Camera>();
    cam->orthographicSize = 8;
    EXPECT_FLOAT_EQ(screenHeightWorld(), 16.0f);
    EXPECT_FLOAT_EQ(screenWidthWorld(), 16.0f * 720.0f / 1280.0f);
    EXPECT_FLOAT_EQ(cam->unitsPerPixel(), 16.0f / 1280.0f);
}

TEST_F(CameraView, ScreenAndWorldConvertBothWays) {
    SceneObject* o = world().create("Main Camera");
    auto* cam = o->addComponent<Camera>();
    cam->orthographicSize = 6.4f;  // 100 design pixels per unit
    o->setPosition({2, -1, -10});
    struct Case {
        Vec2 world, screen;
    } cases[] = {
        {{2, -1}, {360, 640}},        // the camera's position is the canvas centre
        {{0, 0}, {160, 740}},
        {{2 - 3.6f, -1 - 6.4f}, {0, 0}},   // bottom-left corner
        {{2 + 3.6f, -1 + 6.4f}, {720, 1280}},
    };
    for (const auto& c : cases) {
        Vec2 s = cam->worldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        Vec2 w = cam->screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    }
}

TEST_F(CameraView, TheMainCameraIsTheLiveOneWithTheHighestDepth) {
    auto* a = world().create("A")->addComponent<Camera>();
    auto* b = world().create("B")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);  // tie: the first
    b->depth = 1;
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), a);
}

}  // namespace
