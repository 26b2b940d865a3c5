// Rasterising vector sprites: pixels where shapes are, gradients, determinism, data errors.
#include "platform/art/VectorArt.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace sw {
namespace {

using nlohmann::json;

// A failure is reported with EXPECT, since the fatal ASSERT macros cannot be used in a function
// that returns a value. The test then goes on with whatever result there is, so callers that index
// pixels depend on a valid document.
SpriteData draw(const json& doc) {
    SpriteData out;
    std::string error;
    EXPECT_TRUE(rasterizeSprite(doc, out, error)) << error;
    return out;
}

// Pixels are four bytes in the order red, green, blue, alpha. The default tolerance of 2 leaves
// room for rounding; pass 0 where the value has to be exact.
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
    // The circle spans x 10 to 30 and y 6 to 26. The three points lie outside it: a corner, one 20
    // pixels to the right of the centre and one 13 above it.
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
    // Distances from the ring's centre decide the colours: 0 is inside the hole (below 8) and
    // shows the red beneath, 13 lies between 8 and 18 and is green, and the corner at about 27 is
    // beyond the ring.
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
    // Colours are sampled at pixel centres, so the first pixel is at 0.5 of 100 and not quite the
    // end colour: red is 255 x 0.995, about 253.7, and blue about 1.3. The last pixel mirrors it.
    expectPixel(s.image, 0, 5, 253, 0, 1, 255, 3);
    expectPixel(s.image, 99, 5, 1, 0, 253, 255, 3);
    // Pixel 50 has its centre at 50.5, just past the middle, which gives about 126 red and 129
    // blue; the tolerance of 4 covers both.
    const uint8_t* mid = s.image.at(50, 5);
    EXPECT_NEAR(mid[0], 127, 4);
    EXPECT_NEAR(mid[2], 127, 4);
}

TEST(VectorArt, SameDocumentGivesIdenticalBytesAndTheSeedMatters) {
    // The document brings together wood grain, noise, shadow, inner glow, opacity and a blend
    // mode, so that a source of chance in one of them would show as differing bytes.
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
    // Just the first layer's seed changes; all else stays equal, so a difference can come from
    // nowhere but the grain.
    doc["layers"][0]["fill"]["seed"] = 6;
    SpriteData c = draw(doc);
    EXPECT_NE(a.image.rgba, c.image.rgba);
}

TEST(VectorArt, AnArcOfManyTurnsDrawsOneTurn) {
    // The arc starts at 10 degrees, so an end of 370 makes exactly one turn.
    auto pie = [](double to) {
        json doc = json::parse(R"({"size": [32, 32], "layers": [{"type": "arc", "center": [16, 16], "radius": 12,
            "from": 10, "pie": true, "fill": "#ff0000"}]})");
        doc["layers"][0]["to"] = to;
        return draw(doc).image;
    };
    // The long arc is not a whole number of turns: 345248507 degrees leave 227 over. Wrapping the
    // end angle would draw a pie with a gap, whereas the full disc is what is expected.
    Image once = pie(370), many = pie(345248517.0);  // close to a million turns
    EXPECT_EQ(many.rgba, once.rgba);
    // Two points about 10 pixels above and below the centre, within the radius of 12, show that
    // the reference itself is a full disc and not an empty picture that would match another empty
    // one.
    expectPixel(once, 16, 6, 255, 0, 0, 255);
    expectPixel(once, 16, 26, 255, 0, 0, 255);
}

TEST(VectorArt, PatternsSampleOnlyWhatShowsAndFallBackToAFlatColourPastTheirBudget) {
    // Colours, scale and seed are the same for each caller, so two drawings can differ only
    // through the shape passed in.
    auto noise = [](const std::string& shape) {
        return R"({"type": "rect", )" + shape +
               R"(, "fill": {"type": "noise", "colors": ["#102030", "#f0e0d0"], "scale": 3, "seed": 4}})";
    };
    // A path reaching a million pixels past the canvas shows the same grain as the canvas's own box.
    SpriteData own = draw(json::parse(R"({"size": [48, 40], "layers": [)" + noise(R"("box": [0, 0, 48, 40])") + "]}"));
    // A box is x, y, width and height: from -1e6 with a width of 2e6 it reaches to 1e6 and covers
    // the canvas. Equal bytes mean that the grain follows the canvas position and not the corner
    // of the box.
    SpriteData huge =
        draw(json::parse(R"({"size": [48, 40], "layers": [)" + noise(R"("box": [-1e6, -1e6, 2e6, 2e6])") + "]}"));
    EXPECT_EQ(huge.image.rgba, own.image.rgba);

    // A small patch, then a canvas past 2048 x 2048: the second is flat in its first colour.
    SpriteData out;
    std::string error, fallback;
    // The second box covers 2100 x 2084 = 4,376,400 pixels, above the 4,194,304 of 2048 x 2048,
    // while the patch takes just 256.
    json big = json::parse(R"({"size": [2100, 2100], "layers": [)" + noise(R"("box": [0, 0, 16, 16])") + ", " +
                           noise(R"("box": [0, 16, 2100, 2084])") + "]}");
    // Running past the budget is not an error: the call succeeds, and the reason comes back in the
    // separate fallback text, which begins with the path of the fill concerned.
    ASSERT_TRUE(rasterizeSprite(big, out, error, 1.0f, &fallback)) << error;
    EXPECT_EQ(fallback.rfind("layers[1].fill: ", 0), 0u) << fallback;
    // The tolerance is 0 because a flat fill must be the first colour, #102030, exactly. The
    // second point lies near the far corner, so the whole box is shown to be flat.
    expectPixel(out.image, 1000, 1000, 0x10, 0x20, 0x30, 255, 0);
    expectPixel(out.image, 2090, 2090, 0x10, 0x20, 0x30, 255, 0);
    bool grain = false;
    // Looks along one row of the patch for a pixel whose red differs from the first one; a flat
    // fill would have none.
    for (int x = 1; x < 16; ++x) grain = grain || out.image.at(x, 8)[0] != out.image.at(0, 8)[0];
    EXPECT_TRUE(grain) << "the patch within the budget keeps its noise";
}

TEST(VectorArt, BrokenDocumentsNameTheFaultyField) {
    // Pairs a document with the path of the field that its error message has to start with,
    // counted from the top of the document through nested layers.
    struct Case {
        const char* doc;
        const char* field;
    };
    // The limits in numbers: a border of 6 + 6 = 12 does not fit a side of 8; nested scales make a
    // radius of 100 x 1e4 x 1e4 = 1e10; 256 x 256 x 256 repeats are 16,777,216 circles; and a 4096
    // x 4096 canvas has four times the pixels of 2048 x 2048, so five passes count as 20 against
    // 16.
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
        {R"({"size": [8, 8], "maxScale": 0.25, "layers": []})", "maxScale"},
        {R"({"size": [8, 8], "maxScale": 5, "layers": []})", "maxScale"},
        {R"({"size": [8, 8], "maxScale": "fine", "layers": []})", "maxScale"},
        // Past an int: refused before it is converted.
        {R"({"size": [8, 8], "border": [4.7e61, 0, 0, 0], "layers": []})", "border"},
        // Sizes cairo would take minutes to cut into pieces, authored or reached through transforms.
        {R"({"size": [8, 8], "layers": [{"type": "circle", "center": [4, 4], "radius": 1e30}]})", "layers[0].radius"},
        {R"({"size": [8, 8], "layers": [{"type": "ellipse", "center": [4, 4], "radii": [10, 2e56]}]})", "layers[0].radii"},
        {R"({"size": [8, 8], "layers": [{"type": "ring", "center": [4, 4], "radius": 4, "inner": 1e30}]})", "layers[0].inner"},
        {R"({"size": [8, 8], "layers": [{"type": "roundRect", "box": [0, 0, 1e30, 1e30], "radius": 1e29}]})",
         "layers[0].radius"},
        {R"({"size": [8, 8], "layers": [{"type": "arc", "center": [4, 4], "radius": 1e30, "from": 0, "to": 90,
            "stroke": {"color": "#000"}}]})", "layers[0].radius"},
        {R"({"size": [8, 8], "layers": [{"type": "rect", "box": [0, 0, 8, 8], "stroke": {"color": "#000", "width": 1e12}}]})",
         "layers[0].stroke.width"},
        {R"({"size": [8, 8], "layers": [{"type": "group", "transform": {"scale": 1e4}, "layers": [{"type": "group",
            "transform": {"scale": 1e4}, "layers": [{"type": "circle", "center": [0, 0], "radius": 100}]}]}]})",
         "layers[0].layers[0].layers[0].radius"},
        // Repeats multiplied through groups: 256 x 256 x 256 circles.
        {R"({"size": [8, 8], "layers": [{"type": "group", "repeat": {"count": 256}, "layers": [{"type": "group",
            "repeat": {"count": 256}, "layers": [{"type": "circle", "center": [4, 4], "radius": 2, "fill": "#f00",
            "repeat": {"count": 256}}]}]}]})", "layers[0].layers[0].layers[0]"},
        // Canvas-sized passes: four of the largest canvas use up what sixteen of 2048 x 2048 allow.
        {R"({"size": [4096, 4096], "layers": [{"type": "rect", "box": [0, 0, 9, 9], "opacity": 0.5, "fill": "#f00",
            "repeat": {"count": 5}}]})", "layers[0]"},
    };
    for (const Case& c : cases) {
        SpriteData out;
        std::string error;
        EXPECT_FALSE(rasterizeSprite(json::parse(c.doc), out, error)) << c.doc;
        // rfind with position 0 tests for a prefix. The colon added to the field makes the match
        // exact: "layers[0]" does not pass for an error about "layers[0].radius".
        EXPECT_EQ(error.rfind(std::string(c.field) + ":", 0), 0u) << "error \"" << error << "\" for " << c.doc;
        // A refused document must leave no half-made picture behind.
        EXPECT_TRUE(out.image.empty());
    }
}

// Gives each test an empty asset directory of its own. Asset root, sprite cache and log setting
// are shared by the whole process, so they are changed in SetUp and put back in TearDown; a test
// that skipped this would leak into the next.
class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs that go on at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() / ("sw_art_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Sprites");
        assets::setRoot(dir_);
        // Each case writes its own files under the same names: nothing cached may carry over.
        clearSpriteCache();
        log::setQuiet(true);
    }
    // Clearing the cache ends the life of the sprites and shapes it gave out, so a test must not
    // keep their pointers. The root goes back to the shipped assets before the directory is
    // removed.
    void TearDown() override {
        clearSpriteCache();
        log::setQuiet(false);
        assets::setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next call reads it. An existing file of that name is replaced.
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
    // The same pointer means that the second request was answered from the cache and not drawn
    // again.
    EXPECT_EQ(loadSprite("Sprites/green"), green);
    // The base is loaded after its variant, to show that the green palette entry stayed with the
    // variant and did not change the base.
    const SpriteData* base = loadSprite("Sprites/base");
    ASSERT_NE(base, nullptr);
    expectPixel(base->image, 4, 4, 255, 0, 0, 255);
}

TEST_F(SpriteFiles, MissingAndBrokenFilesLogTheFileAndGiveNothing) {
    write("Sprites/bad.json", R"({"size": [8, 8], "layers": [{"type": "circle", "center": [1, 1]}]})");
    write("Sprites/notjson.json", "{ size: ");
    // Starts before the loads, since it has to hold the messages they write.
    log::Capture capture;
    EXPECT_EQ(loadSprite("Sprites/none"), nullptr);
    EXPECT_EQ(loadSprite("Sprites/bad"), nullptr);
    EXPECT_EQ(loadSprite("Sprites/notjson"), nullptr);
    EXPECT_TRUE(capture.contains(log::Level::Error, "Sprites/none"));
    // The message gives the file in brackets and then the field's path, so that someone editing
    // art can find the spot from the log alone.
    EXPECT_TRUE(capture.contains(log::Level::Error, "bad.json): layers[0].radius"));
    EXPECT_TRUE(capture.contains(log::Level::Error, "not valid JSON"));
    // A failed path is remembered, not retried every frame.
    EXPECT_EQ(loadSprite("Sprites/bad"), nullptr);
    EXPECT_EQ(capture.count("Sprites/bad"), 1);
}

TEST_F(SpriteFiles, AShapeIsTheRasterWithoutItsPixels) {
    write("Sprites/panel.json", R"({"size": [40, 20], "pixelsPerUnit": 40, "pivot": [0.25, 1], "border": [4, 5, 6, 7],
        "maxScale": 2, "layers": [{"type": "rect", "box": [0, 0, 40, 20], "fill": "#ffffff"}]})");
    write("Sprites/nosize.json", R"({"layers": []})");
    log::Capture capture;
    // The shape is asked for before the drawing exists, so it cannot simply be a copy of one
    // already loaded.
    const SpriteData* shape = spriteShape("Sprites/panel");
    const SpriteData* full = loadSprite("Sprites/panel");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(full, nullptr);
    // Width and height are filled in although there are no pixels; code that gets a shape must not
    // take a size as a sign that it can read the image.
    EXPECT_TRUE(shape->image.rgba.empty());
    EXPECT_FALSE(full->image.rgba.empty());
    EXPECT_EQ(shape->image.width, full->image.width);
    EXPECT_EQ(shape->image.height, full->image.height);
    EXPECT_EQ(shape->pixelsPerUnit, full->pixelsPerUnit);
    EXPECT_EQ(shape->pivotX, full->pivotX);
    EXPECT_EQ(shape->pivotY, full->pivotY);
    EXPECT_EQ(shape->maxScale, 2.0f);
    EXPECT_EQ(full->maxScale, 2.0f);
    // Asserted before use, because border is optional and the lines below read through it on both
    // sides.
    ASSERT_TRUE(shape->border && full->border);
    EXPECT_EQ(shape->border->right, full->border->right);
    EXPECT_EQ(shape->border->bottom, full->border->bottom);
    // Broken and missing files give no shape, reported once for both ways of asking.
    EXPECT_EQ(spriteShape("Sprites/nosize"), nullptr);
    // Asking first for the shape and then for the drawing must not log the same fault twice: the
    // failure is remembered across both calls.
    EXPECT_EQ(loadSprite("Sprites/nosize"), nullptr);
    EXPECT_EQ(spriteShape("Sprites/none"), nullptr);
    EXPECT_EQ(capture.count("Sprites/nosize"), 1);
    EXPECT_EQ(capture.count("Sprites/none"), 1);
}

// A shape is read without its layers; a variant's and a broken file's come out as the drawing's.
TEST_F(SpriteFiles, AShapeReadWithoutItsLayersAgreesWithTheDrawing) {
    write("Sprites/base.json", R"({"size": [30, 12], "pivot": [0.2, 0.9], "palette": {"wood": "#ff0000"},
        "layers": [{"type": "rect", "box": [0, 0, 30, 12], "fill": "$wood"}]})");
    // The variant states no size or pivot of its own, so its shape has to be resolved through the
    // base, while pixelsPerUnit and border come from the variant itself.
    write("Sprites/variant.json", R"({"extends": "Sprites/base", "pixelsPerUnit": 50, "border": [1, 2, 3, 4],
        "layersAbove": [{"type": "circle", "center": [5, 5], "radius": 3, "fill": "#00ff00"}]})");
    // The text breaks off inside the layers, after a complete size. A reader that skips the layers
    // has already seen what a shape needs, and must still refuse the document.
    const std::string cut = R"({"size": [8, 8], "layers": [{"type": "rect", "box": [0, 0)";
    write("Sprites/cut.json", cut);
    log::Capture capture;
    for (const char* path : {"Sprites/base", "Sprites/variant"}) {
        const SpriteData* shape = spriteShape(path);
        const SpriteData* full = loadSprite(path);
        ASSERT_TRUE(shape && full) << path;
        EXPECT_TRUE(shape->image.rgba.empty());
        EXPECT_EQ(shape->image.width, full->image.width) << path;
        EXPECT_EQ(shape->image.height, full->image.height) << path;
        EXPECT_EQ(shape->pixelsPerUnit, full->pixelsPerUnit) << path;
        EXPECT_EQ(shape->pivotX, full->pivotX) << path;
        EXPECT_EQ(shape->pivotY, full->pivotY) << path;
        EXPECT_EQ(shape->border.has_value(), full->border.has_value()) << path;
        // The base has no border and the variant has one; the comparison above catches a shape and
        // drawing that disagree on that, and here the values are compared where both exist.
        if (shape->border && full->border) {
            EXPECT_EQ(shape->border->left, full->border->left);
            EXPECT_EQ(shape->border->bottom, full->border->bottom);
        }
    }
    EXPECT_EQ(spriteShape("Sprites/cut"), nullptr);
    std::string why;
    // The same text is parsed here to get the parser's own wording, so the expected log line is
    // built from it and not copied by hand. The shape's message has to be the one that a full
    // parse gives.
    ASSERT_TRUE(text::parseJson(cut, why).is_discarded());
    const std::string file = assets::fileFor("Sprites/cut").string();
    EXPECT_TRUE(capture.contains(log::Level::Error, "sprite \"Sprites/cut\" (" + file + "): " + why + ": " + file));
}

// Waits for the workers; a bound keeps a fault from hanging the suite.
bool workersDone() {
    // 2000 waits of 5 ms put the bound at about 10 s. The result is asked for afresh at the end,
    // so running out of time returns false and fails the caller's assertion.
    for (int i = 0; i < 2000 && spritesPending(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !spritesPending();
}

TEST_F(SpriteFiles, WorkersRasteriseAheadAndHandTheSpriteOverOnce) {
    write("Sprites/a.json", R"({"size": [10, 6], "layers": [{"type": "rect", "box": [0, 0, 10, 6], "fill": "#ff0000"}]})");
    write("Sprites/b.json", R"({"size": [4, 4], "layers": [{"type": "circle", "center": [2, 2]}]})");
    // One request mixes a good sprite, a broken one (the circle has no radius) and a missing one:
    // the bad ones must neither hold up the queue nor spoil the good one.
    prepareSprites({"Sprites/a", "Sprites/b", "Sprites/none"}, 2.0f);
    ASSERT_TRUE(workersDone());
    EXPECT_TRUE(spriteReady("Sprites/a", 2.0f));
    EXPECT_FALSE(spriteReady("Sprites/a", 1.0f));  // only the scale asked for
    EXPECT_FALSE(spriteReady("Sprites/b", 2.0f));  // broken: nothing to hand over
    std::unique_ptr<SpriteData> taken = takeSprite("Sprites/a", 2.0f);
    ASSERT_NE(taken, nullptr);
    // The width of 10 at scale 2 gives 20 pixels, and (10, 6) is then the middle of the 20 x 12
    // picture.
    EXPECT_EQ(taken->image.width, 20);
    expectPixel(taken->image, 10, 6, 255, 0, 0, 255);
    // Taking moves ownership to the caller, so a second take finds nothing.
    EXPECT_EQ(takeSprite("Sprites/a", 2.0f), nullptr);
    // What was handed over is not drawn ahead again, but is still there when asked for.
    prepareSprites({"Sprites/a"}, 2.0f);
    EXPECT_FALSE(spritesPending());
    const SpriteData* again = loadSprite("Sprites/a", 2.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->image.width, 20);
}

// Drawings made ahead wait packed, and come back pixel for pixel whether taken or loaded.
TEST_F(SpriteFiles, DrawingsMadeAheadArePackedUntilTakenOrLoaded) {
    // Half the picture is flat colour and most of the rest is empty, so it packs well; the noisy
    // circle keeps the comparison of pixels from being trivial.
    const char* doc = R"({"size": [256, 256], "layers": [{"type": "rect", "box": [0, 0, 256, 128], "fill": "#336699"},
        {"type": "circle", "center": [128, 192], "radius": 60, "fill": {"type": "noise", "colors": ["#203040", "#a0b0c0"]}}]})";
    write("Sprites/taken.json", doc);
    write("Sprites/loaded.json", doc);
    SpriteData direct;
    std::string error;
    // Drawn directly at the same scale as a reference: 512 x 512 pixels of 4 bytes, 1,048,576
    // bytes in all.
    ASSERT_TRUE(rasterizeSprite(nlohmann::json::parse(doc), direct, error, 2.0f)) << error;
    const size_t pixels = direct.image.rgba.size();
    prepareSprites({"Sprites/taken", "Sprites/loaded"}, 2.0f);
    ASSERT_TRUE(workersDone());
    EXPECT_GT(spritesHeldAhead(), 0u);
    // Unpacked, the two drawings would need 2,097,152 bytes; staying below half of that is
    // possible only if they are held packed.
    EXPECT_LT(spritesHeldAhead(), pixels) << "two drawings held in less than one's pixels";
    std::unique_ptr<SpriteData> taken = takeSprite("Sprites/taken", 2.0f);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->image.width, direct.image.width);
    EXPECT_TRUE(taken->image.rgba == direct.image.rgba);
    const SpriteData* loaded = loadSprite("Sprites/loaded", 2.0f);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->image.rgba == direct.image.rgba);
    EXPECT_EQ(loadSprite("Sprites/loaded", 2.0f), loaded) << "unpacked once, then cached as drawn";
}

// Whether a drawing packs into a little room (flat fills) or needs the full bound or more (noise
// all over), it waits ahead and comes back pixel for pixel.
TEST_F(SpriteFiles, DrawingsThatPackWellOrBadlyComeBackWhole) {
    const struct {
        const char* name;
        const char* doc;
    } cases[] = {
        {"flat", R"({"size": [128, 128], "layers": [{"type": "rect", "box": [0, 0, 128, 64], "fill": "#336699"}]})"},
        {"noise", R"({"size": [128, 128], "layers": [{"type": "rect", "box": [0, 0, 128, 128],
            "fill": {"type": "noise", "colors": ["#000000", "#ffffff"], "scale": 1}}]})"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("Sprites/") + c.name;
        write(path + ".json", c.doc);
        SpriteData direct;
        std::string error;
        ASSERT_TRUE(rasterizeSprite(nlohmann::json::parse(c.doc), direct, error, 3.0f)) << error;
        // Each round takes its drawing out again, so the amount held in the second round belongs
        // to the second drawing and not to a leftover of the first. At scale 3 a drawing is 384 x
        // 384 x 4 = 589,824 bytes unpacked.
        prepareSprites({path}, 3.0f);
        ASSERT_TRUE(workersDone());
        EXPECT_GT(spritesHeldAhead(), 0u) << c.name;
        std::unique_ptr<SpriteData> taken = takeSprite(path, 3.0f);
        ASSERT_NE(taken, nullptr) << c.name;
        EXPECT_TRUE(taken->image.rgba == direct.image.rgba) << c.name;
    }
}

// A drawing taken packed hands over its packed pixels, which unpack to the picture and to
// nothing else; one drawn in the frame comes in its image.
TEST_F(SpriteFiles, ADrawingTakenPackedUnpacksWhereItGoes) {
    const char* doc = R"({"size": [64, 48], "layers": [{"type": "circle", "center": [32, 24], "radius": 20, "fill": "#336699"}]})";
    write("Sprites/ahead.json", doc);
    write("Sprites/inframe.json", doc);
    SpriteData direct;
    std::string error;
    ASSERT_TRUE(rasterizeSprite(nlohmann::json::parse(doc), direct, error, 2.0f)) << error;
    prepareSprites({"Sprites/ahead"}, 2.0f);
    ASSERT_TRUE(workersDone());
    std::vector<char> packed;
    // The returned sprite carries the size and other data, while its pixels come through the
    // packed argument; the empty image is therefore expected and no failure.
    std::unique_ptr<SpriteData> ahead = takeSpritePacked("Sprites/ahead", 2.0f, packed);
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(ahead->image.rgba.empty());
    ASSERT_FALSE(packed.empty());
    // The room for unpacking has to be the exact byte count of the picture, here 128 x 96 x 4 =
    // 49,152.
    std::vector<uint8_t> out(direct.image.rgba.size());
    ASSERT_TRUE(unpackPixels(packed, out.data(), out.size()));
    EXPECT_TRUE(out == direct.image.rgba);
    // One pixel less than needed: the call must refuse and not write a part of the picture as if
    // it were whole.
    EXPECT_FALSE(unpackPixels(packed, out.data(), out.size() - 4)) << "too little room";
    // Loading draws this one on request, without the workers, so it is held as plain pixels.
    ASSERT_NE(loadSprite("Sprites/inframe", 2.0f), nullptr);
    // The vector still holds the first drawing's bytes. The call has to empty it, as an empty
    // vector is how the caller knows to use the image instead.
    std::unique_ptr<SpriteData> inFrame = takeSpritePacked("Sprites/inframe", 2.0f, packed);
    ASSERT_NE(inFrame, nullptr);
    EXPECT_TRUE(packed.empty());
    EXPECT_TRUE(inFrame->image.rgba == direct.image.rgba);
}

// Large drawings take turns on the workers while small ones go on beside them, and every one
// is drawn.
TEST_F(SpriteFiles, LargeDrawingsTakeTurnsOnTheWorkers) {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        const std::string big = "Sprites/big" + std::to_string(i), small = "Sprites/small" + std::to_string(i);
        // 512 x 512 at scale 2: the least that counts as large.
        write(big + ".json", R"({"size": [256, 256], "seed": )" + std::to_string(i) + R"(, "layers": [{"type": "rect",
            "box": [0, 0, 256, 256], "fill": {"type": "noise", "colors": ["#203040", "#a0b0c0"], "scale": 2}}]})");
        write(small + ".json", R"({"size": [40, 40], "layers": [{"type": "circle", "center": [20, 20], "radius": 15}]})");
        // Large and small alternate in the queue, so small ones always stand between two large
        // ones.
        paths.insert(paths.end(), {big, small});
    }
    prepareSprites(paths, 2.0f);
    // The highest count seen while polling, without a pause in the loop so that short moments are
    // not missed. Exactly 1 is expected: 2 would mean two large drawings at once, and 0 that none
    // was ever counted.
    int most = 0;
    while (spritesPending()) most = std::max(most, largeDrawingsInHand());
    EXPECT_EQ(most, 1);
    for (const std::string& p : paths) EXPECT_TRUE(spriteReady(p, 2.0f)) << p;
}

// Once the queue is done, a drawing left waiting is packed harder than the quick packing of its
// first moments, and still comes back pixel for pixel.
TEST_F(SpriteFiles, DrawingsLeftWaitingArePackedHarder) {
    // Flat colour, a soft gradient and noise are mixed so that there is something left to gain for
    // a packing that tries harder than the quick one.
    const char* doc = R"({"size": [256, 256], "layers": [{"type": "rect", "box": [0, 0, 256, 128], "fill": "#336699"},
        {"type": "circle", "center": [128, 192], "radius": 60, "fill": {"type": "radial", "center": [128, 192], "radius": 60, "stops": [[0, "#203040ff"], [1, "#a0b0c000"]]}},
        {"type": "circle", "center": [60, 60], "radius": 30, "fill": {"type": "noise", "colors": ["#203040", "#a0b0c0"]}}]})";
    write("Sprites/waiting.json", doc);
    SpriteData direct;
    std::string error;
    ASSERT_TRUE(rasterizeSprite(nlohmann::json::parse(doc), direct, error, 2.0f)) << error;
    const std::vector<uint8_t>& px = direct.image.rgba;
    // Repeats the quick packing on the same pixels as a yardstick. LZ4_compressBound gives room
    // for the worst case, so the packing cannot fail for lack of space, and 0 would mean an error.
    std::vector<char> quick(size_t(LZ4_compressBound(int(px.size()))));
    const int quickBytes = LZ4_compress_default(reinterpret_cast<const char*>(px.data()), quick.data(), int(px.size()),
                                                int(quick.size()));
    ASSERT_GT(quickBytes, 0);
    prepareSprites({"Sprites/waiting"}, 2.0f);
    ASSERT_TRUE(workersDone());
    // Strictly less than the yardstick: a drawing still held in its quick form would come out
    // equal and fail.
    EXPECT_LT(spritesHeldAhead(), size_t(quickBytes));
    std::unique_ptr<SpriteData> taken = takeSprite("Sprites/waiting", 2.0f);
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->image.rgba == px);
    // Once the drawing is taken, the count of held bytes goes back to zero; nothing of the packed
    // form stays behind.
    EXPECT_EQ(spritesHeldAhead(), 0u);
}

// A sprite let go at a finer scale waits ahead at that scale alone: its coarser drawing still
// waiting goes, and the finer one comes back whole.
TEST_F(SpriteFiles, DrawnAgainFinerItWaitsOnceNotAtEachScale) {
    write("Sprites/twice.json", R"({"size": [32, 32], "layers": [{"type": "rect", "box": [0, 0, 32, 32], "fill": "#ff0000"}]})");
    write("Sprites/other.json", R"({"size": [32, 32], "layers": [{"type": "rect", "box": [0, 0, 32, 32], "fill": "#00ff00"}]})");
    // The same sprite is prepared at 1.0, then 0.5, then 2.0, which leaves two coarser drawings
    // waiting beside the fine one. The other sprite is there to show that clearing up keeps to one
    // path.
    prepareSprites({"Sprites/twice", "Sprites/other"}, 1.0f);
    prepareSprites({"Sprites/twice"}, 0.5f);
    ASSERT_TRUE(workersDone());
    prepareSprites({"Sprites/twice"}, 2.0f);
    ASSERT_TRUE(workersDone());
    // The fine drawing has to be taken first: prepareAgain is for a sprite that was handed over
    // and let go, which prepareSprites would not draw ahead a second time.
    ASSERT_NE(takeSprite("Sprites/twice", 2.0f), nullptr);
    prepareAgain("Sprites/twice", 2.0f);
    ASSERT_TRUE(workersDone());
    EXPECT_FALSE(spriteReady("Sprites/twice", 1.0f)) << "the coarser drawings forgotten";
    EXPECT_FALSE(spriteReady("Sprites/twice", 0.5f)) << "the coarser drawings forgotten";
    EXPECT_TRUE(spriteReady("Sprites/other", 1.0f)) << "another sprite's kept";
    std::unique_ptr<SpriteData> fine = takeSprite("Sprites/twice", 2.0f);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->image.width, 64);
    expectPixel(fine->image, 32, 32, 255, 0, 0, 255);
    ASSERT_NE(takeSprite("Sprites/other", 1.0f), nullptr);
    // With both drawings taken the total must be zero, which also proves that the coarser ones
    // gave back their bytes and were not merely hidden from spriteReady.
    EXPECT_EQ(spritesHeldAhead(), 0u);
}

TEST_F(SpriteFiles, ThreadsAskingForOneSpriteShareOneDrawing) {
    write("Sprites/noisy.json", R"({"size": [256, 256], "layers": [{"type": "rect", "box": [0, 0, 256, 256],
        "fill": {"type": "noise", "colors": ["#203040", "#a0b0c0"], "scale": 8}}]})");
    // A worker is given the sprite first, so the six threads meet a drawing that may be waiting,
    // under way or done.
    prepareSprites({"Sprites/noisy"}, 1.0f);
    // Sized before the threads start: each writes its own slot, the vector never moves, and no
    // lock is needed. The slots are read after the joins.
    std::vector<const SpriteData*> seen(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = loadSprite("Sprites/noisy"); });
    for (std::thread& t : threads) t.join();
    // Without this check six null pointers would count as equal and the test would pass.
    ASSERT_NE(seen[0], nullptr);
    for (const SpriteData* s : seen) EXPECT_EQ(s, seen[0]);
    ASSERT_TRUE(workersDone());
    // The worker's own result must not replace the drawing that the threads already hold pointers
    // to.
    EXPECT_EQ(loadSprite("Sprites/noisy"), seen[0]);
}

TEST_F(SpriteFiles, StoppingTheWorkersDropsTheQueueAndLaterRequestsStillWork) {
    std::vector<std::string> many;
    // 40 noise drawings of 512 x 512 make a queue long enough that stopping comes while most of it
    // is likely still waiting.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Sprites/big" + std::to_string(i);
        write(name + ".json", R"({"size": [512, 512], "seed": )" + std::to_string(i) + R"(, "layers": [
            {"type": "rect", "box": [0, 0, 512, 512], "fill": {"type": "noise", "colors": ["#000000", "#ffffff"]}}]})");
        many.push_back(name);
    }
    prepareSprites(many, 1.0f);
    // Asking right after the stop, without waiting, shows that the rest of the queue is dropped
    // and not finished first.
    stopSpriteWorkers();
    EXPECT_FALSE(spritesPending());
    // The last path in the queue is the least likely to have been reached. It must still load,
    // drawn on request if no worker got to it.
    const SpriteData* last = loadSprite(many.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->image.width, 512);
    // Stopping is not final: a later request has to bring the workers back.
    prepareSprites({many.front()}, 1.0f);
    EXPECT_TRUE(workersDone());
    EXPECT_TRUE(spriteReady(many.front(), 1.0f));
}

TEST(VectorArt, EveryShippedSpriteRasterises) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(SPINWOOD_ASSET_DIR) / "Sprites";
    int count = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // Turns the file's place into the name that sprites are asked for by: relative to the
        // asset directory, without extension, with forward slashes. A file base.json in Sprites
        // becomes "Sprites/base". The load goes through the asset root, which has to be this same
        // directory; the fixture above puts it back after each of its tests.
        std::string rel = fs::relative(entry.path(), SPINWOOD_ASSET_DIR).replace_extension().generic_string();
        // A fresh capture for each sprite, so that the last line quoted on failure belongs to this
        // one.
        log::Capture capture;
        const SpriteData* s = loadSprite(rel);
        EXPECT_NE(s, nullptr) << rel << ": " << (capture.lines().empty() ? "" : capture.lines().back().second);
        ++count;
    }
    // An empty directory would pass the loop without checking a thing.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace sw
