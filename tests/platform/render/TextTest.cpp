// Text measuring works without a window and scales with the size.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Fonts.h"
#include "platform/render/TextLayout.h"

using namespace sw;
using namespace sw::render;

namespace {

TextStyle at(float size, std::string font = "") {
    TextStyle s;
    s.size = size;
    s.font = std::move(font);
    return s;
}

TEST(TextMeasure, WidthGrowsWithTheTextAndTheSize) {
    Vec2 one = measureText("Apple", at(40));
    Vec2 two = measureText("Apple Apple", at(40));
    EXPECT_GT(one.x, 40.0f);
    EXPECT_GT(two.x, one.x * 1.9f);
    EXPECT_NEAR(one.y, 40 * 1.16f, 40 * 0.1f);  // DejaVu's ascent + descent is about 1.16 em
    Vec2 big = measureText("Apple", at(80));
    EXPECT_NEAR(big.x / one.x, 2.0f, 0.1f);
    // World-size text (a fraction of a unit) measures like the same text scaled.
    Vec2 tiny = measureText("Apple", at(0.4f));
    EXPECT_NEAR(tiny.x * 100, one.x, one.x * 0.05f);
    EXPECT_GT(measureText("Apple", at(40, "bold")).x, one.x);
    EXPECT_EQ(measureText("", at(40)).x, 0.0f);
}

TEST(TextMeasure, LinesBreakAtNewlinesAndWhenWrapping) {
    TextStyle s = at(30);
    Vec2 single = measureText("Timber Trail", s);
    Vec2 broken = measureText("Timber\nTrail", s);
    EXPECT_LT(broken.x, single.x);
    EXPECT_GT(broken.y, single.y * 1.8f);
    const std::string text = "Timber Trail Apple Orchard Iron Nerve";
    float width = measureText("Timber Trail", s).x + 2;
    auto lines = wrapText(text, s, width);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Timber Trail");
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(measureText(lines[i], s).x, width) << lines[i];
        joined += (i ? " " : "") + lines[i];
        // Greedy: the next line's first word would not have fitted on this one.
        if (i + 1 < lines.size()) {
            std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(measureText(lines[i] + " " + next, s).x, width) << lines[i];
        }
    }
    EXPECT_EQ(joined, text);
    Vec2 wrapped = measureText(text, s, width);
    EXPECT_LE(wrapped.x, width);
    EXPECT_FLOAT_EQ(wrapped.y, measureText(std::string(lines.size() - 1, '\n'), s).y);
    // A word wider than the wrap width stands alone instead of vanishing.
    auto narrow = wrapText("Spinwood", s, 10);
    EXPECT_EQ(narrow, (std::vector<std::string>{"Spinwood"}));
}

TEST(TextMeasure, AnUnknownFontFallsBackToTheRegularOne) {
    log::Capture cap;
    EXPECT_FLOAT_EQ(measureText("Apple", at(40, "no such font")).x, measureText("Apple", at(40)).x);
    EXPECT_TRUE(cap.contains("no such font"));
}

// A size asked for every frame stays open; one left alone is closed after the keep, and opens
// again, measuring the same, when asked for later.
TEST(TextMeasure, FontsUnusedForAWhileAreClosedAndOpenAgain) {
    fonts::closeAll();
    const float before = measureText("Apple", at(37)).x;
    measureText("Apple", at(53));
    ASSERT_EQ(fonts::openCount(), 2u);
    for (int64_t i = 0; i < 2 * fonts::kFontKeepFrames; ++i) {
        measureText("Apple", at(37));
        fonts::endFrame();
    }
    EXPECT_EQ(fonts::openCount(), 1u);
    EXPECT_FLOAT_EQ(measureText("Apple", at(37)).x, before);
    measureText("Apple", at(53));
    EXPECT_EQ(fonts::openCount(), 2u);
    fonts::closeAll();
}

// Past the kept count, the sizes not asked for in the frame just drawn close at once, the
// longest unused first and no further than the count; those asked for stay, and a closed one
// opens again measuring the same.
TEST(TextMeasure, PastTheKeptCountFontsUnusedThisFrameClose) {
    fonts::closeAll();
    const int steady = 20;
    const float before = measureText("Apple", at(float(steady))).x;
    // A caption growing: one size a frame, each asked for once, beside a steady one.
    for (int i = 1; i <= 12; ++i) {
        measureText("Apple", at(float(steady)));
        measureText("Apple", at(float(steady + i)));
        fonts::endFrame();
        EXPECT_LE(fonts::openCount(), fonts::kFontsKept) << "frame " << i;
    }
    // Every size asked for in one frame stays, however many.
    const size_t many = fonts::kFontsKept + 3;
    for (size_t i = 0; i < many; ++i) measureText("Apple", at(float(60 + i)));
    fonts::endFrame();
    EXPECT_EQ(fonts::openCount(), many);
    measureText("Apple", at(60));
    fonts::endFrame();
    EXPECT_EQ(fonts::openCount(), fonts::kFontsKept);
    EXPECT_FLOAT_EQ(measureText("Apple", at(float(steady))).x, before);
    fonts::closeAll();
}

// A trial font resized up and down measures as the font opened at each size, and however many
// sizes are tried, one face a name is open.
TEST(TextMeasure, TrialFontsMeasureAsTheFontOfEachSize) {
    fonts::closeAll();
    for (const char* font : {"regular", "bold"})
        for (int px : {60, 13, 37, 100, 12, 37, 255}) {
            MeasureFont trial{fonts::trial(font, px), px, 1.0f};
            const float w = trial.width("Timber Trail 42"), line = trial.lineHeight(), glyphs = trial.glyphHeight();
            MeasureFont own{fonts::get(font, px), px, 1.0f};
            EXPECT_EQ(w, own.width("Timber Trail 42")) << font << " " << px;
            EXPECT_EQ(line, own.lineHeight()) << font << " " << px;
            EXPECT_EQ(glyphs, own.glyphHeight()) << font << " " << px;
        }
    fonts::closeAll();
    for (int px = 20; px < 80; ++px) fonts::trial("regular", px);
    EXPECT_EQ(fonts::openCount(), 1u);
    fonts::endFrame();
    fonts::endFrame();
    EXPECT_EQ(fonts::openCount(), 0u);
}

// A line drawn with a trial font resized up and down, outlined or not, is the picture the font
// opened at that size draws.
TEST(TextMeasure, TrialFontsDrawAsTheFontOfEachSize) {
    fonts::closeAll();
    auto draw = [](TTF_Font* f, int outline) {
        TTF_SetFontOutline(f, outline);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Timber Trail 42", SDL_Color{255, 255, 255, 255});
        TTF_SetFontOutline(f, 0);
        std::vector<uint8_t> px;
        if (!s) return px;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
            px.insert(px.end(), row, row + size_t(s->w) * 4);
        }
        px.push_back(uint8_t(s->w));
        SDL_FreeSurface(s);
        return px;
    };
    for (int px : {60, 13, 37, 100, 37})
        for (int outline : {0, 2}) {
            const std::vector<uint8_t> trial = draw(fonts::trial("bold", px), outline);
            ASSERT_FALSE(trial.empty());
            EXPECT_EQ(trial, draw(fonts::get("bold", px), outline)) << px << " outline " << outline;
        }
    fonts::closeAll();
}

// The fitted size is the first of size, size - 1, ... that measureText finds fits the box, and
// finding it leaves no font open per size tried.
TEST(TextMeasure, AFittedSizeIsTheFirstStepDownThatFits) {
    struct Case {
        const char* name;
        std::string text;
        TextStyle style;
        float w, h;
        bool wrap;
        float minSize;
    };
    const Case cases[] = {
        {"fits at once", "Apple", at(40), 400, 100, false, 10},
        {"one line shrinks", "Timber Trail Apple Orchard", at(90), 300, 200, false, 10},
        {"stops at the least size", "Timber Trail Apple Orchard", at(90), 30, 200, false, 24},
        {"wrapped lines shrink to the height", "Timber Trail Apple Orchard Iron Nerve", at(80, "bold"), 260, 150, true, 8},
        {"fractional size", "Spinwood", at(70.5f), 200, 100, false, 11.25f},
        {"world text", "Spinwood", at(0.9f), 2.5f, 1, false, 0.2f},
    };
    for (const Case& c : cases) {
        fonts::closeAll();
        const float fitted = fitTextSize(c.text, c.style, c.w, c.h, c.wrap, c.minSize);
        EXPECT_LE(fonts::openCount(), 1u) << c.name;
        TextStyle s = c.style;
        while (s.size > c.minSize) {
            Vec2 sz = measureText(c.text, s, c.wrap ? c.w : 0.0f);
            if (sz.x <= c.w && sz.y <= c.h) break;
            s.size = std::max(c.minSize, s.size - 1.0f);
        }
        EXPECT_EQ(fitted, s.size) << c.name;
    }
    fonts::closeAll();
}

}  // namespace
