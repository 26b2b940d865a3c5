// What the video shows at each point of its life: nothing when no video runs, the knife and the
// countdown while it plays, the close button once it is up, the end card after the pay-out.
#include <gtest/gtest.h>

#include "platform/ads/HouseAdvertView.h"

namespace {

using sw::ads::DesktopAdService;

// Draws single moments of a video and checks which sprites and texts come out. draw() takes a view
// filled in by hand, so no service, thread or clock is needed; it runs drawHouseAdvert() with one
// advert and sorts the items into a Drawn, which the tests then search by name.
struct Drawn {
    std::vector<std::string> sprites, texts;
    bool sprite(const std::string& s) const { return std::find(sprites.begin(), sprites.end(), s) != sprites.end(); }
    bool text(const std::string& s) const { return std::find(texts.begin(), texts.end(), s) != texts.end(); }
};

Drawn draw(DesktopAdService::View v) {
    // Times keep their defaults, which the countdown texts rest on: "5" at 0.5 s and "3" at 2.2 s
    // fit a 5 s video with 4.5 and 2.8 s left, rounded up.
    sw::ads::AdSettings s;
    s.adverts = {{"Sprites/Knives/knife_katana", "KATANA", "One clean throw", {}}};
    sw::render::DrawList list;
    sw::ads::drawHouseAdvert(v, s, sw::ads::Mode::Watch, list);
    Drawn d;
    for (auto& item : list.items()) {
        if (auto* sp = std::get_if<sw::render::SpriteItem>(&item)) d.sprites.push_back(sp->sprite);
        if (auto* t = std::get_if<sw::render::TextItem>(&item)) d.texts.push_back(t->text);
        // Checked for every item, also those that are neither sprite nor text.
        EXPECT_GE(sw::render::layerOf(item), sw::ads::kAdvertLayer) << "above every overlay of the game";
    }
    return d;
}

TEST(HouseAdvertView, ShowsEachStageOfTheVideo) {
    EXPECT_TRUE(draw({}).sprites.empty());

    Drawn start = draw({.showing = true, .elapsed = 0.5, .closable = false, .rewarded = false, .advert = 0});
    EXPECT_TRUE(start.sprite("Sprites/Knives/knife_katana"));
    EXPECT_TRUE(start.text("KATANA"));
    EXPECT_TRUE(start.text("5")) << "seconds left on the ring";
    EXPECT_FALSE(start.sprite("Sprites/UI/Icons/close"));

    Drawn later = draw({.showing = true, .elapsed = 2.2, .closable = true, .rewarded = false, .advert = 0});
    EXPECT_TRUE(later.text("3"));
    EXPECT_TRUE(later.sprite("Sprites/UI/Icons/close"));
    EXPECT_FALSE(later.text("REWARD EARNED"));

    Drawn end = draw({.showing = true, .elapsed = 5.2, .closable = true, .rewarded = true, .advert = 0});
    EXPECT_TRUE(end.text("REWARD EARNED"));
    EXPECT_TRUE(end.sprite("Sprites/Ads/endcard"));

    // The advert's title and caption are checked as gone at 5.6 s, not already at 5.2 s, just
    // after the pay-out.
    Drawn card = draw({.showing = true, .elapsed = 5.6, .closable = true, .rewarded = true, .advert = 0});
    EXPECT_TRUE(card.text("Back to the game..."));
    EXPECT_FALSE(card.text("KATANA")) << "the end card's lines sit where the title was";
    EXPECT_FALSE(card.text("One clean throw"));
}

TEST(HouseAdvertView, TheCloseButtonSitsOnTheCanvas) {
    const sw::render::Rect r = sw::ads::closeButtonRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, sw::render::kDesignWidth);
    EXPECT_LE(r.y + r.h, sw::render::kDesignHeight);
    // Canvas y grows upwards, so the top half has the larger values.
    EXPECT_GT(r.y, sw::render::kDesignHeight / 2) << "at the top";
}

}  // namespace
