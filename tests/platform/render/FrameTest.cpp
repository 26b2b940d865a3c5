// Headless frames drawn through the software renderer: pixels prove place, order, alpha, fill.
#include <gtest/gtest.h>

#include <SDL.h>

#include "RenderFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace sw;
using swtest::near;

namespace {

struct Frame : swtest::RenderFixture {
    SpriteRenderer* sprite(const std::string& name, const std::string& art, Vec3 pos, int order = 0) {
        SceneObject* o = world().create(name);
        o->setPosition(pos);
        auto* s = o->addComponent<SpriteRenderer>();
        s->sprite.path = art;
        s->sortingOrder = order;
        return s;
    }
    // The headless renderer, made now and set to take sprite copies as the window does: those
    // drawn ahead when they are ready, another scale standing in meanwhile.
    render::Renderer* takingCopiesAsTheWindow() {
        Image none;
        EXPECT_TRUE(render::captureFrame(none));
        render::activeRenderer()->setExactSprites(false);
        return render::activeRenderer();
    }
    // A blue square of 100 pixels at 100 pixels per unit, drawn once, its copies kept 8 frames.
    SpriteRenderer* plainBlueShown() {
        put("Sprites/T/plain", R"({"size": [100, 100], "pixelsPerUnit": 100, "layers": [
            {"type": "rect", "box": [0, 0, 100, 100], "fill": "#0000ff"}]})");
        SpriteRenderer* blue = sprite("Blue", "Sprites/T/plain", {0, 0, 0});
        takingCopiesAsTheWindow();
        frame();
        render::activeRenderer()->setSpriteKeepFrames(8);
        return blue;
    }
    // White text over everything, in design pixels.
    static render::TextItem whiteText(std::string text, render::Rect box, float size, std::string font = "") {
        render::TextItem t;
        t.text = std::move(text);
        t.box = box;
        t.style.size = size;
        t.style.font = std::move(font);
        t.style.color = {1, 1, 1, 1};
        t.layer = render::kOverlayLayer;
        return t;
    }
    // A screen-space item added by a draw source for one test.
    int source = 0;
    void screenItems(std::function<void(render::DrawList&)> fn) { source = render::addDrawSource("test", 100, std::move(fn)); }
    void TearDown() override {
        if (source) render::removeDrawSource(source);
        RenderFixture::TearDown();
    }
};

TEST_F(Frame, ASpriteIsDrawnWhereTheCameraSeesIt) {
    camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    sprite("Red", "Sprites/T/red", {1, 2, 0});
    Image img = frame();
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 1280);
    // World (1, 2) is design (460, 840); the 1 x 1 unit sprite spans 100 design pixels.
    EXPECT_TRUE(near(px(img, 460, 840), 255, 0, 0));
    EXPECT_TRUE(near(px(img, 415, 795), 255, 0, 0));
    EXPECT_TRUE(near(px(img, 505, 885), 255, 0, 0));
    EXPECT_TRUE(near(px(img, 405, 840), 51, 51, 51));
    EXPECT_TRUE(near(px(img, 460, 895), 51, 51, 51));
    EXPECT_TRUE(near(px(img, 100, 100), 51, 51, 51));
}

TEST_F(Frame, HigherSortingDrawsOnTop) {
    auto* red = sprite("Red", "Sprites/T/red", {0, 0, 0}, 0);
    auto* blue = sprite("Blue", "Sprites/T/blue", {0.3f, 0, 0}, 1);
    // Overlap at world x 0.4 -> design 400.
    EXPECT_TRUE(near(px(frame(), 400, 640), 0, 0, 255));
    red->sortingOrder = 2;
    EXPECT_TRUE(near(px(frame(), 400, 640), 255, 0, 0));
    // A later sorting layer beats any order.
    blue->sortingLayer = "Effects";
    EXPECT_TRUE(near(px(frame(), 400, 640), 0, 0, 255));
    // Equal keys keep hierarchy order: the later object on top.
    red->sortingOrder = blue->sortingOrder = 0;
    blue->sortingLayer = "Default";
    EXPECT_TRUE(near(px(frame(), 400, 640), 0, 0, 255));
}

TEST_F(Frame, AlphaBlendsWithWhatIsBelow) {
    sprite("Blue", "Sprites/T/blue", {0, 0, 0}, 0);
    auto* red = sprite("Red", "Sprites/T/red", {0, 0, 0}, 1);
    red->color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(near(px(frame(), 360, 640), 128, 0, 128, 10));
    // The tint multiplies.
    red->color = {0.5f, 1, 1, 1};
    EXPECT_TRUE(near(px(frame(), 360, 640), 128, 0, 0, 10));
    red->color.a = 0;
    EXPECT_TRUE(near(px(frame(), 360, 640), 0, 0, 255));
}

TEST_F(Frame, PivotRotationScaleAndFlipPlaceTheSprite) {
    // Pivot at the sprite's bottom-left corner: at the origin it covers x 0..1, y 0..1.
    auto* s = sprite("Corner", "Sprites/T/corner", {0, 0, 0});
    Image img = frame();
    EXPECT_TRUE(near(px(img, 410, 690), 255, 255, 0));
    EXPECT_TRUE(near(px(img, 310, 690), 0, 0, 0));
    // A quarter turn counter-clockwise swings it to x -1..0.
    s->gameObject()->setRotation(90);
    img = frame();
    EXPECT_TRUE(near(px(img, 310, 690), 255, 255, 0));
    EXPECT_TRUE(near(px(img, 410, 690), 0, 0, 0));
    // Flip mirrors about the object's origin; scale 2 doubles the reach.
    s->gameObject()->setRotation(0);
    s->flipY = true;
    s->gameObject()->setLocalScale({2, 2, 1});
    img = frame();
    EXPECT_TRUE(near(px(img, 550, 460), 255, 255, 0));
    EXPECT_TRUE(near(px(img, 410, 690), 0, 0, 0));
}

TEST_F(Frame, ScreenItemsDrawAboveTheWorldWithFillClipAndText) {
    sprite("Red", "Sprites/T/red", {0, 0, 0}, 100);
    screenItems([](render::DrawList& l) {
        render::RectItem r;
        r.rect = {300, 600, 120, 80};
        r.color = {0, 1, 0, 1};
        r.cornerRadius = 10;
        r.layer = render::kOverlayLayer;
        l.add(r);
        // A progress bar half filled from the left, in design pixels.
        render::SpriteItem bar;
        bar.sprite = "Sprites/T/blue";
        bar.space = render::Space::Screen;
        bar.transform = Affine::trs({100, 200}, 0, {1, 1});
        bar.size = {200, 40};
        bar.pivot = {0, 0};
        bar.fill = {render::FillMethod::Horizontal, 0.5f, 0, true};
        bar.layer = render::kOverlayLayer;
        l.add(bar);
        // Clipped to its left half.
        render::SpriteItem clipped = bar;
        clipped.transform = Affine::trs({100, 400}, 0, {1, 1});
        clipped.fill = {};
        clipped.clip = render::Rect{100, 400, 100, 40};
        l.add(clipped);
        l.add(whiteText("SPINWOOD", {0, 1000, 720, 120}, 80, "bold"));
    });
    Image img = frame();
    EXPECT_TRUE(near(px(img, 360, 640), 0, 255, 0));   // rect over the world sprite
    EXPECT_TRUE(near(px(img, 302, 602), 0, 0, 0));     // rounded corner stays open
    EXPECT_TRUE(near(px(img, 150, 220), 0, 0, 255));   // filled half
    EXPECT_TRUE(near(px(img, 250, 220), 0, 0, 0));     // empty half
    EXPECT_TRUE(near(px(img, 150, 420), 0, 0, 255));
    EXPECT_TRUE(near(px(img, 250, 420), 0, 0, 0));     // clipped away
    // The title's white glyphs sit in its box, centred, and nowhere else.
    int inBox = 0, outside = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            const uint8_t* p = px(img, x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) (y >= 1000 && y < 1120 && x > 100 && x < 620 ? inBox : outside)++;
        }
    EXPECT_GT(inBox, 2000);
    EXPECT_EQ(outside, 0);
}

TEST_F(Frame, NineSliceKeepsTheBorderThin) {
    auto* s = sprite("Frame", "Sprites/T/frame", {0, 0, 0});
    s->size = {3, 1};
    screenItems([](render::DrawList& l) {
        render::SpriteItem p;
        p.sprite = "Sprites/T/frame";
        p.space = render::Space::Screen;
        p.transform = Affine::trs({60, 100}, 0, {1, 1});
        p.size = {300, 100};
        p.pivot = {0, 0};
        p.sliced = true;
        p.borderScale = 1;
        l.add(p);
    });
    Image img = frame();
    // Stretched world sprite: the border grows with it (8 / 32 of 300 px = 75 px).
    EXPECT_TRUE(near(px(img, 210 + 40, 640), 255, 255, 255));
    // Sliced screen sprite: an 8 px border, black from there on.
    EXPECT_TRUE(near(px(img, 63, 150), 255, 255, 255));
    EXPECT_TRUE(near(px(img, 100, 150), 0, 0, 0));
    EXPECT_TRUE(near(px(img, 356, 150), 255, 255, 255));
    EXPECT_TRUE(near(px(img, 200, 196), 255, 255, 255));
}

TEST_F(Frame, EachSpriteIsUploadedOncePerPath) {
    sprite("A", "Sprites/T/red", {-1, 0, 0});
    sprite("B", "Sprites/T/red", {1, 0, 0});
    sprite("C", "Sprites/T/blue", {0, 2, 0});
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(render::activeRenderer()->spriteUploads(), 2);
}

bool workersDone() {
    for (int i = 0; i < 2000 && spritesPending(); ++i) SDL_Delay(5);
    return !spritesPending();
}

TEST_F(Frame, SpritesDrawnAheadReachTheFrameWithoutItRasterising) {
    takingCopiesAsTheWindow();
    for (float s : kSpriteScales) prepareSprites({"Sprites/T/blue"}, s);
    prepareSprites({"Sprites/T/green"}, 1.0f);  // at a scale the frame does not draw it at
    ASSERT_TRUE(workersDone());
    sprite("Blue", "Sprites/T/blue", {-2, 0, 0});
    sprite("Green", "Sprites/T/green", {2, 0, 0});
    Image img = frame();
    render::Renderer* r = render::activeRenderer();
    EXPECT_EQ(r->spritesDrawnInFrame(), 0);
    EXPECT_TRUE(near(px(img, 160, 640), 0, 0, 255));
    // The coarse copy stands in while the sharp one is drawn behind; then the sharp one is taken.
    EXPECT_TRUE(near(px(img, 560, 640), 0, 255, 0));
    const int uploads = r->spriteUploads();
    ASSERT_TRUE(workersDone());
    img = frame();
    EXPECT_EQ(r->spriteUploads(), uploads + 1);
    EXPECT_EQ(r->spritesDrawnInFrame(), 0);
    EXPECT_TRUE(near(px(img, 560, 640), 0, 255, 0));
    // Nothing ready: the frame rasterises the sprite itself rather than leave it out.
    sprite("Red", "Sprites/T/red", {0, 3, 0});
    img = frame();
    EXPECT_EQ(r->spritesDrawnInFrame(), 1);
    EXPECT_TRUE(near(px(img, 360, 940), 255, 0, 0));
}

// A finer copy drawn for a moment of magnification is let go once unused for a while, as long
// as a coarser copy stays: shown magnified again, the coarse one stands in, nothing rasterises.
TEST_F(Frame, AFineCopyUnusedForAWhileIsDroppedAndTheCoarseOneStandsIn) {
    // One copy as it stands, a finer one when shown three times larger.
    SpriteRenderer* blue = plainBlueShown();
    render::Renderer* r = render::activeRenderer();
    const size_t coarse = r->spriteTextures();
    const int rasterised = r->spritesDrawnInFrame();
    auto magnified = [&](bool on) { blue->gameObject()->setLocalScale(on ? Vec3{3, 3, 1} : Vec3{1, 1, 1}); };
    magnified(true);
    frame();
    ASSERT_TRUE(workersDone());
    frame();
    EXPECT_EQ(r->spriteTextures(), coarse + 1) << "the fine copy taken";
    magnified(false);
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(r->spriteTextures(), coarse + 1) << "kept while recently drawn";
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(r->spriteTextures(), coarse) << "the fine copy let go";
    magnified(true);
    Image img = frame();
    EXPECT_TRUE(near(px(img, 360, 640), 0, 0, 255)) << "the coarse copy stands in";
    ASSERT_TRUE(workersDone());
    frame();
    EXPECT_EQ(r->spriteTextures(), coarse + 1) << "drawn afresh behind the frames";
    EXPECT_EQ(r->spritesDrawnInFrame(), rasterised);
}

// A sprite not drawn for a while is let go altogether; its drawing is made again ahead and waits
// packed, so shown again it is taken without the frame rasterising it.
TEST_F(Frame, ASpriteUnusedForAWhileIsLetGoAndWaitsPackedToComeBack) {
    SpriteRenderer* blue = plainBlueShown();
    render::Renderer* r = render::activeRenderer();
    const size_t shown = r->spriteTextures();
    const int rasterised = r->spritesDrawnInFrame();
    blue->gameObject()->setActive(false);
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(r->spriteTextures(), shown) << "kept while recently drawn";
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(r->spriteTextures(), shown - 1) << "let go";
    ASSERT_TRUE(workersDone());
    const bool ahead = spriteReadyAtSomeScale("Sprites/T/plain");
    EXPECT_TRUE(ahead) << "drawn again ahead";
    blue->gameObject()->setActive(true);
    Image img = frame();
    EXPECT_TRUE(near(px(img, 360, 640), 0, 0, 255));
    EXPECT_EQ(r->spriteTextures(), shown);
    EXPECT_EQ(r->spritesDrawnInFrame(), rasterised);
}

// Past the budget of fine copies an idle one goes well before the keep runs out; within it, it stays.
TEST_F(Frame, FineCopiesPastTheBudgetGoOnceIdle) {
    put("Sprites/T/plain", R"({"size": [100, 100], "pixelsPerUnit": 100, "layers": [
        {"type": "rect", "box": [0, 0, 100, 100], "fill": "#0000ff"}]})");
    struct Case {
        const char* name;
        size_t budget;
        bool kept;
    };
    takingCopiesAsTheWindow();
    for (const Case& c : {Case{"over the budget", 1, false}, Case{"within the budget", size_t(1) << 30, true}}) {
        SpriteRenderer* blue = sprite("Blue", "Sprites/T/plain", {0, 0, 0});
        frame();
        render::Renderer* r = render::activeRenderer();
        r->setFineCopyBudget(c.budget, 4);
        const size_t coarse = r->spriteTextures();
        blue->gameObject()->setLocalScale({3, 3, 1});
        frame();
        ASSERT_TRUE(workersDone()) << c.name;
        frame();
        ASSERT_EQ(r->spriteTextures(), coarse + 1) << c.name << ": the fine copy taken";
        blue->gameObject()->setLocalScale({1, 1, 1});
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(r->spriteTextures(), coarse + 1) << c.name << ": kept while recently drawn";
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(r->spriteTextures(), c.kept ? coarse + 1 : coarse) << c.name;
        world().destroyImmediate(blue->gameObject());
        r->clearTextures();
    }
}

// Past the budget of all copies held, any idle one goes well before the keep runs out and, the
// last of its sprite, waits packed to come back; one drawn every frame stays; within it, both stay.
TEST_F(Frame, CopiesPastTheHeldBudgetGoOnceIdleAndWaitAhead) {
    struct Case {
        const char* name;
        size_t budget;
        bool kept;
    };
    for (const Case& c : {Case{"over the budget", 1, false}, Case{"within the budget", size_t(1) << 30, true}}) {
        SpriteRenderer* red = sprite("Red", "Sprites/T/red", {-2, 0, 0});
        SpriteRenderer* blue = sprite("Blue", "Sprites/T/blue", {2, 0, 0});
        frame();
        render::Renderer* r = render::activeRenderer();
        r->setHeldBudget(c.budget, 4);
        const size_t both = r->spriteTextures();
        const int rasterised = r->spritesDrawnInFrame();
        blue->gameObject()->setActive(false);
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(r->spriteTextures(), both) << c.name << ": kept while recently drawn";
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(r->spriteTextures(), c.kept ? both : both - 1) << c.name;
        ASSERT_TRUE(workersDone()) << c.name;
        if (!c.kept) {
            const bool ahead = spriteReadyAtSomeScale("Sprites/T/blue");
            EXPECT_TRUE(ahead) << c.name << ": drawn again ahead";
        }
        blue->gameObject()->setActive(true);
        Image img = frame();
        EXPECT_TRUE(near(px(img, 160, 640), 255, 0, 0)) << c.name;
        EXPECT_TRUE(near(px(img, 560, 640), 0, 0, 255)) << c.name;
        EXPECT_EQ(r->spriteTextures(), both) << c.name;
        EXPECT_EQ(r->spritesDrawnInFrame(), rasterised) << c.name << ": nothing rasterised in a frame";
        world().destroyImmediate(red->gameObject());
        world().destroyImmediate(blue->gameObject());
        r->clearTextures();
    }
}

// A copy let go while each frame uploads new ones waits to be drawn again ahead until a frame
// uploads none with the workers idle, or until it has waited the hold; then it waits packed.
TEST_F(Frame, CopiesLetGoWhileFramesUploadAreDrawnAgainOnceTheUploadsStop) {
    struct Case {
        const char* name;
        int uploadingFrames;
        bool thenQuiet;
        bool ahead;
    };
    const int idle = 4, hold = 8;
    int made = 0;
    for (const Case& c : {Case{"every frame uploads", 2 * idle, false, false},
                          Case{"then a frame uploads none", 2 * idle, true, true},
                          Case{"uploads for the whole hold", 2 * idle + hold, false, true}}) {
        SpriteRenderer* blue = sprite("Blue", "Sprites/T/blue", {2, 0, 0});
        frame();
        render::Renderer* r = render::activeRenderer();
        r->setHeldBudget(1, idle);
        r->setHoldDrawAgainFrames(hold);
        blue->gameObject()->setActive(false);
        std::vector<SceneObject*> shown;
        for (int i = 0; i < c.uploadingFrames; ++i) {
            const std::string path = "Sprites/T/new" + std::to_string(made++);
            put(path, swtest::flatSprite("#00ff00"));
            shown.push_back(sprite("New", path, {-2, 0, 0})->gameObject());
            const int uploads = r->spriteUploads();
            frame();
            ASSERT_GT(r->spriteUploads(), uploads) << c.name;
        }
        if (c.thenQuiet) {
            ASSERT_TRUE(workersDone()) << c.name;
            const int uploads = r->spriteUploads();
            frame();
            ASSERT_EQ(r->spriteUploads(), uploads) << c.name;
        }
        ASSERT_TRUE(workersDone()) << c.name;
        const bool ahead = spriteReadyAtSomeScale("Sprites/T/blue");
        EXPECT_EQ(ahead, c.ahead) << c.name;
        for (SceneObject* o : shown) world().destroyImmediate(o);
        world().destroyImmediate(blue->gameObject());
        r->clearTextures();
    }
}

// A number counting up draws a new line each frame. Past the text budget the lines not drawn
// for a moment go at once; within it they stay for the keep.
TEST_F(Frame, TextLinesPastTheBudgetGoOnceIdle) {
    int shown = 0;
    screenItems([&](render::DrawList& l) {
        l.add(whiteText(std::to_string(shown), {0, 600, 720, 80}, 60));
    });
    struct Case {
        const char* name;
        size_t budget;
        size_t held;  // after 20 frames, each with a line of its own
    };
    frame();
    for (const Case& c : {Case{"within the budget", size_t(1) << 30, 20}, Case{"over the budget", 1, 3}}) {
        render::Renderer* r = render::activeRenderer();
        r->clearTextures();
        r->setTextBudget(c.budget, 2);
        for (int i = 0; i < 20; ++i, ++shown) frame();
        EXPECT_EQ(r->cachedTextLines(), c.held) << c.name;
    }
    // Over the budget, the line drawn last is still there to draw again.
    --shown;
    Image img = frame();
    int lit = 0;
    for (int y = 600; y < 680; ++y)
        for (int x = 0; x < 720; ++x) lit += px(img, x, y)[0] > 200;
    EXPECT_GT(lit, 100);
}

// A text shrunk to its box is drawn at the size fitTextSize finds, the same picture as drawn at
// that size outright, and the sizes tried leave no font open.
TEST_F(Frame, AShrunkTextDrawsAtItsFittedSizeHoldingNoFontPerSizeTried) {
    render::TextItem t = whiteText("Timber Trail Apple Orchard", {60, 600, 600, 90}, 120, "bold");
    t.minSize = 10;
    screenItems([&](render::DrawList& l) { l.add(t); });
    render::fonts::closeAll();
    Image shrunk = frame();
    for (int i = 0; i < 3; ++i) frame();
    // Its size found and its line drawn, no font is left open by the frames that did not ask.
    EXPECT_EQ(render::fonts::openCount(), 0u);
    const float fitted = render::fitTextSize(t.text, t.style, t.box.w, t.box.h, false, t.minSize);
    ASSERT_LT(fitted, 100.0f);
    t.style.size = fitted;
    t.minSize = 0;
    Image outright = frame();
    EXPECT_EQ(shrunk.rgba, outright.rgba);
    int lit = 0;
    for (int y = 600; y < 690; ++y)
        for (int x = 60; x < 660; ++x) lit += px(shrunk, x, y)[0] > 200;
    EXPECT_GT(lit, 1000);
}

// Texts of many sizes are drawn with one face of their font, and once their lines are drawn
// they keep their lines and pictures, not the face: the picture stays the same.
TEST_F(Frame, TextsShownAgainHoldTheirLinesNotTheirFonts) {
    const size_t sizes = 7;
    screenItems([&](render::DrawList& l) {
        for (size_t i = 0; i < sizes; ++i)
            l.add(whiteText("Timber Trail", {0, 100.0f + 150.0f * float(i), 720, 140}, 30.0f + 10.0f * float(i)));
    });
    render::fonts::closeAll();
    Image first = frame();
    EXPECT_EQ(render::fonts::openCount(), 1u);
    frame();
    Image later = frame();
    EXPECT_EQ(render::fonts::openCount(), 0u);
    EXPECT_EQ(first.rgba, later.rgba);
    for (size_t i = 0; i < sizes; ++i) {
        int lit = 0;
        for (int y = 100 + 150 * int(i); y < 240 + 150 * int(i); ++y)
            for (int x = 0; x < 720; ++x) lit += px(later, x, y)[0] > 200;
        EXPECT_GT(lit, 200) << "text " << i;
    }
}

// A copy drawn ahead goes into its texture straight from its packed pixels: a soft-edged sprite
// magnified shows the same picture as from a copy drawn in the frame.
TEST_F(Frame, ACopyTakenPackedDrawsAsOneDrawnInTheFrame) {
    put("Sprites/T/soft", R"({"size": [40, 40], "pixelsPerUnit": 40, "layers": [
        {"type": "circle", "center": [20, 20], "radius": 15, "fill": "#ff8020"}]})");
    sprite("Soft", "Sprites/T/soft", {0, 0, 0})->gameObject()->setLocalScale({2.5f, 2.5f, 1});
    Image pictures[2];
    for (bool ahead : {false, true}) {
        if (render::Renderer* r = render::activeRenderer()) r->clearTextures();
        clearSpriteCache();
        if (ahead) for (float s : kSpriteScales) prepareSprites({"Sprites/T/soft"}, s);
        ASSERT_TRUE(workersDone());
        const size_t before = spritesHeldAhead();
        pictures[ahead] = frame();
        if (ahead) {
            EXPECT_LT(spritesHeldAhead(), before) << "the frame took a copy drawn ahead";
        }
    }
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
}

// A headless capture draws every sprite from a copy at the scale it asks for, so its picture is
// the same whichever copies the workers had ready (a seeded run's screenshot repeats exactly).
TEST_F(Frame, CapturedPictureIsTheSameWhicheverCopiesWereDrawnAhead) {
    // Thin stripes: a copy drawn at another scale and stretched to this one blurs or aliases them.
    std::string layers = R"({"type": "rect", "box": [0, 0, 40, 40], "fill": "#ffffff"})";
    for (int x = 1; x < 40; x += 4)
        layers += R"(, {"type": "rect", "box": [)" + std::to_string(x) + R"(, 0, 1, 40], "fill": "#000000"})";
    put("Sprites/T/stripes", R"({"size": [40, 40], "pixelsPerUnit": 200, "layers": [)" + layers + "]}");
    // One shown at about its own resolution, one three times larger: two scales in one frame.
    sprite("Plain", "Sprites/T/stripes", {-1, 0, 0});
    sprite("Magnified", "Sprites/T/stripes", {1, 0, 0})->gameObject()->setLocalScale({3, 3, 1});
    struct Case {
        const char* name;
        std::vector<int> ahead;  // the scales drawn ahead before the capture
    };
    const Case cases[] = {{"every copy drawn ahead", {1, 2, 3, 4}},
                          {"nothing drawn ahead", {}},
                          {"only the coarse copy drawn ahead", {1}},
                          {"only the fine copies drawn ahead", {2, 3, 4}}};
    Image first;
    for (const Case& c : cases) {
        if (render::Renderer* r = render::activeRenderer()) r->clearTextures();
        clearSpriteCache();
        for (int s : c.ahead) prepareSprites({"Sprites/T/stripes"}, float(s));
        ASSERT_TRUE(workersDone()) << c.name;
        Image img = frame();
        ASSERT_TRUE(workersDone()) << c.name;
        if (first.empty()) {
            first = img;
            EXPECT_EQ(render::activeRenderer()->spriteTextures(), 2u) << "drawn at two scales";
            continue;
        }
        ASSERT_EQ(img.rgba.size(), first.rgba.size()) << c.name;
        size_t differing = 0;
        for (size_t i = 0; i < img.rgba.size(); ++i) differing += img.rgba[i] != first.rgba[i];
        EXPECT_EQ(differing, 0u) << c.name << ": bytes unlike the picture with every copy ready";
    }
}

TEST(SpriteScale, IsHalfWhenShownSmallAndCoversTheMagnificationInWholeSteps) {
    const std::pair<float, float> cases[] = {{0.1f, 0.5f}, {0.53f, 0.5f}, {0.55f, 0.5f}, {0.57f, 1}, {1.0f, 1},
                                             {1.1f, 1},    {1.2f, 2},     {2.0f, 2},     {2.5f, 3},  {3.9f, 4}, {12.0f, 4}};
    for (auto [perPixel, scale] : cases) EXPECT_EQ(render::spriteScaleFor(perPixel), scale) << perPixel;
    // A sprite's maxScale caps it at the finest scale under it, the coarsest when none is.
    const struct {
        float perPixel, maxScale, scale;
    } capped[] = {{3.7f, 1, 1}, {3.7f, 2, 2}, {3.7f, 2.5f, 2}, {1.5f, 4, 2}, {0.3f, 1, 0.5f}, {2.0f, 0.4f, 0.5f}};
    for (auto c : capped) EXPECT_EQ(render::spriteScaleFor(c.perPixel, c.maxScale), c.scale) << c.perPixel << " " << c.maxScale;
}

TEST_F(Frame, ASpriteWithAMaxScaleShownMagnifiedIsDrawnFromThatCopy) {
    // 20 x 20 pixels shown 200 design pixels wide: ten times magnified, at most 1x asked.
    put("Sprites/T/soft_glow", R"({"size": [20, 20], "pixelsPerUnit": 10, "maxScale": 1, "layers": [
        {"type": "circle", "center": [10, 10], "radius": 10,
         "fill": {"type": "radial", "center": [10, 10], "radius": 10, "stops": [[0, "#ffffffff"], [1, "#ffffff00"]]}}]})");
    sprite("Glow", "Sprites/T/soft_glow", {0, 0, 0});
    Image img = frame();
    EXPECT_EQ(render::activeRenderer()->spriteTextureBytes(), 20u * 20u * 4u);
    // Still the whole glow in its place: bright at its centre, fading, nothing past its rim.
    EXPECT_GT(px(img, 360, 640)[0], 200);
    EXPECT_LT(px(img, 440, 640)[0], px(img, 400, 640)[0]);
    EXPECT_TRUE(near(px(img, 470, 640), 0, 0, 0, 12));
}

TEST_F(Frame, ASpriteShownAtHalfItsPixelsOrLessIsDrawnFromAHalfCopyInItsPlace) {
    // 100 x 100 pixels, red left half, blue right half, shown a quarter of its size: 25 design
    // pixels, at most half its pixels in the output whether or not the headless frame supersamples.
    put("Sprites/T/halves", R"({"size": [100, 100], "pixelsPerUnit": 100, "layers": [
        {"type": "rect", "box": [0, 0, 50, 100], "fill": "#ff0000"}, {"type": "rect", "box": [50, 0, 50, 100], "fill": "#0000ff"}]})");
    camera->backgroundColor = {0, 0, 0, 1};
    sprite("Halves", "Sprites/T/halves", {0, 0, 0})->gameObject()->setLocalScale({0.25f, 0.25f, 1});
    Image img = frame();
    EXPECT_EQ(render::activeRenderer()->spriteTextureBytes(), 50u * 50u * 4u);
    // Design (347.5..372.5, 627.5..652.5), the colours meeting at x 360.
    EXPECT_TRUE(near(px(img, 351, 640), 255, 0, 0, 12));
    EXPECT_TRUE(near(px(img, 357, 631), 255, 0, 0, 12));
    EXPECT_TRUE(near(px(img, 363, 649), 0, 0, 255, 12));
    EXPECT_TRUE(near(px(img, 369, 640), 0, 0, 255, 12));
    EXPECT_TRUE(near(px(img, 345, 640), 0, 0, 0, 12));
    EXPECT_TRUE(near(px(img, 375, 640), 0, 0, 0, 12));
    EXPECT_TRUE(near(px(img, 360, 625), 0, 0, 0, 12));
}

TEST_F(Frame, MagnifiedSpritesAreRasterisedSharp) {
    // Red left half, blue right half; shown at 100 design pixels per unit, 10 per sprite pixel.
    put("Sprites/T/split", R"({"size": [32, 32], "pixelsPerUnit": 10, "layers": [
        {"type": "rect", "box": [0, 0, 16, 32], "fill": "#ff0000"}, {"type": "rect", "box": [16, 0, 16, 32], "fill": "#0000ff"}]})");
    sprite("Split", "Sprites/T/split", {0, 0, 0});
    Image img = frame();
    // The edge sits at design x 360: two pixels either side are already the pure colours, which a
    // 32-pixel texture stretched tenfold could not give.
    EXPECT_TRUE(near(px(img, 358, 640), 255, 0, 0, 12));
    EXPECT_TRUE(near(px(img, 362, 640), 0, 0, 255, 12));
}

TEST_F(Frame, BigTexturedSpritesKeepTheirPicture) {
    // Quarters in four colours, drawn nearly screen wide from a big texture: every quarter must
    // stay in its place in both triangles of the quad.
    put("Sprites/T/quarters", R"({"size": [512, 256], "layers": [
        {"type": "rect", "box": [0, 0, 256, 128], "fill": "#ff0000"}, {"type": "rect", "box": [256, 0, 256, 128], "fill": "#00ff00"},
        {"type": "rect", "box": [0, 128, 256, 128], "fill": "#0000ff"}, {"type": "rect", "box": [256, 128, 256, 128], "fill": "#ffffff"}]})");
    screenItems([](render::DrawList& l) {
        render::SpriteItem s;
        s.sprite = "Sprites/T/quarters";
        s.space = render::Space::Screen;
        s.transform = Affine::trs({10, 300}, 0, {1, 1});
        s.size = {700, 350};
        s.pivot = {0, 0};
        l.add(s);
    });
    Image img = frame();
    struct Probe {
        int x, y, r, g, b;
    } probes[] = {{30, 630, 255, 0, 0}, {320, 480, 255, 0, 0}, {400, 630, 0, 255, 0}, {690, 480, 0, 255, 0},
                  {30, 320, 0, 0, 255}, {320, 470, 0, 0, 255}, {400, 320, 255, 255, 255}, {690, 470, 255, 255, 255}};
    for (const auto& p : probes) EXPECT_TRUE(near(px(img, p.x, p.y), p.r, p.g, p.b)) << p.x << "," << p.y;
}

TEST_F(Frame, ScreenshotIsAPngOfTheLastFrame) {
    sprite("Green", "Sprites/T/green", {0, 0, 0});
    engine::frame(1.0f / 80.0f);
    auto file = dir / "shot.png";
    ASSERT_TRUE(render::writeScreenshot(file));
    Image back;
    ASSERT_TRUE(readPng(file, back));
    EXPECT_EQ(back.width, 720);
    EXPECT_EQ(back.height, 1280);
    EXPECT_TRUE(near(px(back, 360, 640), 0, 255, 0));
}

// A square output (1000 x 1000) with red bars and a blue canvas, drawn or waiting for its art.
struct WideOutput {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1000, 1000, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    render::FrameView view;
    explicit WideOutput(const Affine& worldToDesign) {
        view.box = render::fitLetterbox(1000, 1000);
        view.background = {0, 0, 1, 1};
        view.bars = {1, 0, 0, 1};
        view.worldToDesign = worldToDesign;
    }
    ~WideOutput() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surf) SDL_FreeSurface(surf);
    }
    // Green squares at the centre and reaching past the canvas's left edge.
    static render::DrawList greenSquares() {
        render::DrawList list;
        render::SpriteItem s;
        s.sprite = "Sprites/T/green";
        s.size = {1, 1};
        list.add(s);
        s.transform = Affine::trs({-3.6f, 0}, 0, {1, 1});
        list.add(s);
        return list;
    }
};

TEST_F(Frame, LetterboxBarsFrameTheCanvasOnAWideOutput) {
    WideOutput out(camera->worldToScreenMatrix());
    ASSERT_TRUE(out.sdl);
    render::Renderer r(out.sdl);
    // A world item reaching past the canvas is cut at its edge, not drawn on the bars.
    r.draw(WideOutput::greenSquares(), out.view);
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // 720 x 1280 fits as 562.5 x 1000, centred: bars 218.75 px wide on each side.
    EXPECT_TRUE(near(img.at(100, 500), 255, 0, 0));
    EXPECT_TRUE(near(img.at(900, 500), 255, 0, 0));
    EXPECT_TRUE(near(img.at(300, 200), 0, 0, 255));
    EXPECT_TRUE(near(img.at(500, 500), 0, 255, 0));
    EXPECT_TRUE(near(img.at(225, 500), 0, 255, 0));
    EXPECT_TRUE(near(img.at(212, 500), 255, 0, 0));
}

TEST_F(Frame, AFrameWaitingForItsArtIsTheCanvasColourBarsAndAll) {
    WideOutput out(camera->worldToScreenMatrix());
    ASSERT_TRUE(out.sdl);
    render::Renderer r(out.sdl);
    // What a drawn frame left (the sprites, the bars) goes too.
    r.draw(WideOutput::greenSquares(), out.view);
    r.clearToBackground(out.view);
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    for (int x : {0, 100, 212, 500, 900, 999})
        for (int y : {0, 500, 999}) EXPECT_TRUE(near(img.at(x, y), 0, 0, 255)) << x << ", " << y;
}

}  // namespace
