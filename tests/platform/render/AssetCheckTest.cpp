// The sprite and emitter checkers: the authored set passes; broken drawings are named.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Assets.h"
#include "platform/render/AssetChecks.h"

using namespace sw;

namespace {

TEST(AuthoredArt, EverySpriteAndEmitterPasses) {
    assets::setRoot(SPINWOOD_ASSET_DIR);
    int sprites = 0, emitters = 0;
    for (const std::string& p : assets::list("Sprites")) {
        std::vector<std::string> errors;
        // Falls back to the path when the checker fails without giving a reason, so the failing
        // asset is still named.
        EXPECT_TRUE(render::checkSprite(p, errors)) << (errors.empty() ? p : errors.front());
        ++sprites;
    }
    for (const std::string& p : assets::list("Particles")) {
        std::vector<std::string> errors;
        EXPECT_TRUE(render::checkEmitter(p, errors)) << (errors.empty() ? p : errors.front());
        ++emitters;
    }
    // Lower bounds keep the test from passing on an empty listing, where neither loop would run
    // and nothing would be checked.
    EXPECT_GT(sprites, 60);
    EXPECT_GE(emitters, 5);
}

struct BrokenArt : swtest::RenderFixture {};

TEST_F(BrokenArt, ProblemsAreReportedWithTheFile) {
    assets::setRoot(dir);
    // Centre 16 with radius 20 spans -4 to 36 on a canvas of 0 to 32, so the circle crosses all
    // four edges.
    put("Sprites/T/cut", R"({"size": [32, 32], "layers": [{"type": "circle", "center": [16, 16], "radius": 20, "fill": "#ffffff"}]})");
    // Spans 8 to 24, well inside the canvas; only the zero alpha of the fill is at fault.
    put("Sprites/T/empty", R"({"size": [32, 32], "layers": [{"type": "circle", "center": [16, 16], "radius": 8, "fill": "#ffffff00"}]})");
    // The circle has no radius, and the error is expected to name that field.
    put("Sprites/T/bad", R"({"size": [32, 32], "layers": [{"type": "circle", "center": [16, 16], "fill": "#ffffff"}]})");
    // For a failing path, says must occur in the first error; for a passing one it is not looked
    // at.
    struct Case {
        const char* path;
        bool ok;
        const char* says;
    } cases[] = {
        // Opaque all round: a full-bleed picture, on purpose.
        {"Sprites/T/red", true, ""},
        {"Sprites/T/frame", true, ""},  // sliced: may reach its edges
        {"Sprites/T/cut", false, "cut off"},
        {"Sprites/T/empty", false, "draws nothing"},
        {"Sprites/T/bad", false, "radius"},
        {"Sprites/T/none", false, "Sprites/T/none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> errors;
        bool ok = render::checkSprite(c.path, errors);
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) {
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors.front().find(c.says), std::string::npos) << errors.front();
        }
    }
    // Puts the authored root back, because setRoot changes state that outlives this test.
    assets::setRoot(SPINWOOD_ASSET_DIR);
}

}  // namespace
