// Rasterising vector sprites: pixels where shapes are, gradients, determinism, data errors.
#include "platform/art/VectorArt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace sw {
namespace {

using nlohmann::json;

SpriteData draw(const json& doc) {
    SpriteData out;
    std::string error;
    EXPECT_TRUE(rasterizeSprite(doc, out, error)) << error;
    return out;
}

void expectPixel(const Image& img, int x, int y, int r, int g, int b, int a, int tolerance = 2) {
    const uint8_t* p = img.at(x, y);
    EXPECT_NEAR(p[0], r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(p[1], g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(p[2], b, tolerance) << "blue at " << x << "," << y;
    EXPECT_NEAR(p[3], a, tolerance) << "alpha at " << x << "," << y;
}

TEST(VectorArt, SolidCircleFillsItsCentreAndLeavesTheCornersClear) {
    SpriteData s = draw(json::parse(R"({
        "size": [64, 32], "pixelsPerUnit": 50, "pivot": [0.5, 1],
        "layers": [{"type": "circle", "center": [20, 16], "radius": 10, "fill": "#30a0f0cc"}]
    })"));
    ASSERT_EQ(s.image.width, 64);
    ASSERT_EQ(s.image.height, 32);
    EXPECT_FLOAT_EQ(s.pixelsPerUnit, 50);
    EXPECT_FLOAT_EQ(s.pivotY, 1);
    // Straight alpha: the colour reads back as authored even though it is translucent.
    expectPixel(s.image, 20, 16, 0x30, 0xa0, 0xf0, 0xcc);
    expectPixel(s.image, 0, 0, 0, 0, 0, 0, 0);
    expectPixel(s.image, 40, 16, 0, 0, 0, 0, 0);
    expectPixel(s.image, 20, 3, 0, 0, 0, 0, 0);
}

TEST(VectorArt, LaterLayersCoverEarlierOnesAndRingsHaveAHole) {
    SpriteData s = draw(json::parse(R"({
        "size": [40, 40],
        "layers": [
            {"type": "rect", "box": [0, 0, 40, 40], "fill": "#ff0000"},
            {"type": "ring", "center": [20, 20], "radius": 18, "inner": 8, "fill": "#00ff00"}
        ]
    })"));
    expectPixel(s.image, 20, 20, 255, 0, 0, 255);
    expectPixel(s.image, 20, 7, 0, 255, 0, 255);
    expectPixel(s.image, 1, 1, 255, 0, 0, 255);
}

TEST(VectorArt, LinearGradientReachesBothEndColours) {
    SpriteData s = draw(json::parse(R"({
        "size": [100, 10],
        "layers": [{"type": "rect", "box": [0, 0, 100, 10],
                    "fill": {"type": "linear", "from": [0, 0], "to": [100, 0], "stops": ["#ff0000", "#0000ff"]}}]
    })"));
    expectPixel(s.image, 0, 5, 253, 0, 1, 255, 3);
    expectPixel(s.image, 99, 5, 1, 0, 253, 255, 3);
    const uint8_t* mid = s.image.at(50, 5);
    EXPECT_NEAR(mid[0], 127, 4);
    EXPECT_NEAR(mid[2], 127, 4);
}

TEST(VectorArt, SameDocumentGivesIdenticalBytesAndTheSeedMatters) {
    json doc = json::parse(R"({
        "size": [96, 96],
        "layers": [
            {"type": "circle", "center": [48, 48], "radius": 40,
             "fill": {"type": "woodGrain", "center": [48, 48], "radius": 40, "rings": 7, "seed": 5,
                      "colors": ["#e8c896", "#a87848"]},
             "shadow": {"offset": [2, 3], "blur": 6}, "innerGlow": {"width": 5}},
            {"type": "rect", "box": [10, 10, 30, 30], "opacity": 0.5, "blend": "multiply",
             "fill": {"type": "noise", "colors": ["#000000", "#ffffff"], "scale": 4, "seed": 9}}
        ]
    })");
    SpriteData a = draw(doc), b = draw(doc);
    ASSERT_FALSE(a.image.empty());
    EXPECT_EQ(a.image.rgba, b.image.rgba);
    doc["layers"][0]["fill"]["seed"] = 6;
    SpriteData c = draw(doc);
    EXPECT_NE(a.image.rgba, c.image.rgba);
}

TEST(VectorArt, PatternsSampleOnlyWhatShowsAndFallBackToAFlatColourPastTheirBudget) {
    auto noise = [](const std::string& shape) {
        return R"({"type": "rect", )" + shape +
               R"(, "fill": {"type": "noise", "colors": ["#102030", "#f0e0d0"], "scale": 3, "seed": 4}})";
    };
    // A path reaching a million pixels past the canvas shows the same grain as the canvas's own box.
    SpriteData own = draw(json::parse(R"({"size": [48, 40], "layers": [)" + noise(R"("box": [0, 0, 48, 40])") + "]}"));
    SpriteData huge =
        draw(json::parse(R"({"size": [48, 40], "layers": [)" + noise(R"("box": [-1e6, -1e6, 2e6, 2e6])") + "]}"));
    EXPECT_EQ(huge.image.rgba, own.image.rgba);

    // A small patch, then a canvas past 2048 x 2048: the second is flat in its first colour.
    SpriteData out;
    std::string error, fallback;
    json big = json::parse(R"({"size": [2100, 2100], "layers": [)" + noise(R"("box": [0, 0, 16, 16])") + ", " +
                           noise(R"("box": [0, 16, 2100, 2084])") + "]}");
    ASSERT_TRUE(rasterizeSprite(big, out, error, 1.0f, &fallback)) << error;
    EXPECT_EQ(fallback.rfind("layers[1].fill: ", 0), 0u) << fallback;
    expectPixel(out.image, 1000, 1000, 0x10, 0x20, 0x30, 255, 0);
    expectPixel(out.image, 2090, 2090, 0x10, 0x20, 0x30, 255, 0);
    bool grain = false;
    for (int x = 1; x < 16; ++x) grain = grain || out.image.at(x, 8)[0] != out.image.at(0, 8)[0];
    EXPECT_TRUE(grain) << "the patch within the budget keeps its noise";
}

TEST(VectorArt, BrokenDocumentsNameTheFaultyField) {
    struct Case {
        const char* doc;
        const char* field;
    };
    const Case cases[] = {
        {R"({"layers": []})", "size"},
        {R"({"size": [0, 10], "layers": []})", "size"},
        {R"({"size": [8, 8]})", "layers"},
        {R"({"size": [8, 8], "layers": [{"type": "circle", "center": [4, 4]}]})", "layers[0].radius"},
        {R"({"size": [8, 8], "layers": [{"type": "circle", "center": [4, 4], "radius": "big"}]})", "layers[0].radius"},
        {R"({"size": [8, 8], "layers": [{"type": "blob"}]})", "layers[0].type"},
        {R"({"size": [8, 8], "layers": [{"type": "rect", "box": [0, 0, 8, 8], "fill": "#12345"}]})", "layers[0].fill"},
        {R"({"size": [8, 8], "layers": [{"type": "rect", "box": [0, 0, 8, 8], "fill": "$bark"}]})", "layers[0].fill"},
        {R"({"size": [8, 8], "layers": [{"type": "rect", "box": [0, 0, 8, 8],
            "fill": {"type": "linear", "from": [0, 0], "to": [8, 0], "stops": ["#fff"]}}]})", "layers[0].fill.stops"},
        {R"({"size": [8, 8], "layers": [{"type": "path", "d": "M 0 0 L 4 X"}]})", "layers[0].d"},
        {R"({"size": [8, 8], "layers": [{"type": "group", "layers": [{"type": "star", "center": [4, 4],
            "points": 5, "outer": 4}]}]})", "layers[0].layers[0].inner"},
        {R"({"size": [8, 8], "border": [6, 0, 6, 0], "layers": []})", "border"},
        // Past an int: refused before it is converted.
        {R"({"size": [8, 8], "border": [4.7e61, 0, 0, 0], "layers": []})", "border"},
    };
    for (const Case& c : cases) {
        SpriteData out;
        std::string error;
        EXPECT_FALSE(rasterizeSprite(json::parse(c.doc), out, error)) << c.doc;
        EXPECT_EQ(error.rfind(std::string(c.field) + ":", 0), 0u) << "error \"" << error << "\" for " << c.doc;
        EXPECT_TRUE(out.image.empty());
    }
}

class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sw_art_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Sprites");
        assets::setRoot(dir_);
        log::setQuiet(true);
    }
    void TearDown() override {
        log::setQuiet(false);
        assets::setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    std::filesystem::path dir_;
};

TEST_F(SpriteFiles, VariantRecoloursItsBaseAndTheCacheKeepsOneCopy) {
    write("Sprites/base.json", R"({"size": [8, 8], "palette": {"wood": "#ff0000"},
        "layers": [{"type": "rect", "box": [0, 0, 8, 8], "fill": "$wood"}]})");
    write("Sprites/green.json", R"({"extends": "Sprites/base", "palette": {"wood": "#00ff00"}})");
    const SpriteData* green = loadSprite("Sprites/green");
    ASSERT_NE(green, nullptr);
    expectPixel(green->image, 4, 4, 0, 255, 0, 255);
    EXPECT_EQ(loadSprite("Sprites/green"), green);
    const SpriteData* base = loadSprite("Sprites/base");
    ASSERT_NE(base, nullptr);
    expectPixel(base->image, 4, 4, 255, 0, 0, 255);
}

TEST_F(SpriteFiles, MissingAndBrokenFilesLogTheFileAndGiveNothing) {
    write("Sprites/bad.json", R"({"size": [8, 8], "layers": [{"type": "circle", "center": [1, 1]}]})");
    write("Sprites/notjson.json", "{ size: ");
    log::Capture capture;
    EXPECT_EQ(loadSprite("Sprites/none"), nullptr);
    EXPECT_EQ(loadSprite("Sprites/bad"), nullptr);
    EXPECT_EQ(loadSprite("Sprites/notjson"), nullptr);
    EXPECT_TRUE(capture.contains(log::Level::Error, "Sprites/none"));
    EXPECT_TRUE(capture.contains(log::Level::Error, "bad.json): layers[0].radius"));
    EXPECT_TRUE(capture.contains(log::Level::Error, "not valid JSON"));
    // A failed path is remembered, not retried every frame.
    EXPECT_EQ(loadSprite("Sprites/bad"), nullptr);
    EXPECT_EQ(capture.count("Sprites/bad"), 1);
}

TEST(VectorArt, EveryShippedSpriteRasterises) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(SPINWOOD_ASSET_DIR) / "Sprites";
    int count = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::string rel = fs::relative(entry.path(), SPINWOOD_ASSET_DIR).replace_extension().generic_string();
        log::Capture capture;
        const SpriteData* s = loadSprite(rel);
        EXPECT_NE(s, nullptr) << rel << ": " << (capture.lines().empty() ? "" : capture.lines().back().second);
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace sw
