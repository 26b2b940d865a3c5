// A headless drawing run with a camera and a few flat test sprites in a temporary asset folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"

namespace swtest {

// An opaque flat square sprite: 32 x 32 pixels at 32 pixels per unit (1 x 1 world units).
inline std::string flatSprite(const std::string& hex, const std::string& extra = "") {
    return R"({"size": [32, 32], "pixelsPerUnit": 32)" + extra + R"(, "layers": [{"type": "rect", "box": [0, 0, 32, 32], "fill": ")" +
           hex + R"("}]})";
}

struct RenderFixture : ::testing::Test {
    std::filesystem::path dir;
    sw::Camera* camera = nullptr;

    void SetUp() override {
        sw::engine::reset();
        sw::setPrefs(sw::makeMemoryPrefs());
        ASSERT_TRUE(sw::render::start(true));
        dir = std::filesystem::temp_directory_path() / ("sw_render_" + std::to_string(::getpid()) + "_" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Sprites/T");
        put("Sprites/T/red", flatSprite("#ff0000"));
        put("Sprites/T/blue", flatSprite("#0000ff"));
        put("Sprites/T/green", flatSprite("#00ff00"));
        // A 32 x 32 frame: white border of 8 pixels around a black centre, sliced at 8.
        put("Sprites/T/frame", R"({"size": [32, 32], "pixelsPerUnit": 32, "border": [8, 8, 8, 8], "layers": [
            {"type": "rect", "box": [0, 0, 32, 32], "fill": "#ffffff"},
            {"type": "rect", "box": [8, 8, 16, 16], "fill": "#000000"}]})");
        // Pivot at the bottom-left corner.
        put("Sprites/T/corner", flatSprite("#ffff00", R"(, "pivot": [0, 1])"));
        sw::assets::setRoot(dir);
        // Camera at the origin: 6.4 units half height, so 100 design pixels per world unit.
        sw::SceneObject* cam = sw::world().create("Main Camera");
        camera = cam->addComponent<sw::Camera>();
        camera->orthographicSize = 6.4f;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        sw::render::stop();
        sw::engine::reset();
        sw::assets::setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir);
    }
    void put(const std::string& path, const std::string& text) { std::ofstream(dir / (path + ".json")) << text; }

    // Runs one frame and returns its picture.
    sw::Image frame() {
        sw::engine::frame(1.0f / 80.0f);
        sw::Image img;
        EXPECT_TRUE(sw::render::captureFrame(img));
        return img;
    }
    // Pixel in design coordinates (x right, y up from the bottom).
    static const uint8_t* px(const sw::Image& img, int x, int yUp) { return img.at(x, img.height - 1 - yUp); }
};

// Whether a pixel is near a colour (each channel within tol).
inline ::testing::AssertionResult near(const uint8_t* p, int r, int g, int b, int tol = 8) {
    if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ") is not ("
                                         << r << ", " << g << ", " << b << ")";
}

}  // namespace swtest
