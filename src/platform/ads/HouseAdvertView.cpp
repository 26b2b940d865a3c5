/*
 * Draws one frame of the house advert from a snapshot of the service's state. It keeps nothing
 * between frames: movement, fades and the countdown are worked out from the elapsed seconds, so
 * equal snapshots give equal pictures. The advert, its progress and the close button are added
 * first, and after the pay-out an end card goes over them. Stacking follows the order numbers
 * within the advert layer, not the place in the code.
 */
#include "platform/ads/HouseAdvertView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sw::ads {
namespace {

using render::HAlign;
using render::Rect;
using render::Space;
using render::SpriteItem;
using render::TextItem;

// Positions are in design units with y growing upwards: the progress bar sits at 66 near the
// bottom, the badge at H - 76 near the top.
constexpr float W = render::kDesignWidth;
constexpr float H = render::kDesignHeight;
// Where the knife turns.
constexpr Vec2 kStage{W / 2, 760};

void sprite(render::DrawList& out, const std::string& art, Vec2 at, Vec2 size, float rotation, Color color, int order,
            render::Fill fill = {}) {
    SpriteItem s;
    s.sprite = art;
    s.space = Space::Screen;
    s.transform = Affine::trs(at, rotation, {1, 1});
    s.size = size;
    s.color = color;
    s.layer = kAdvertLayer;
    s.order = order;
    s.fill = fill;
    out.add(std::move(s));
}

// The lower size limit follows the nominal size: a title of 78 may go down to 46.8.
void text(render::DrawList& out, const std::string& t, Rect box, const char* font, float size, Color color, int order,
          bool wrap = false, float outline = 0, HAlign align = HAlign::Center) {
    TextItem item;
    item.text = t;
    item.space = Space::Screen;
    item.box = box;
    item.style.font = font;
    item.style.size = size;
    item.style.color = color;
    item.style.outlineWidth = outline;
    item.style.outlineColor = {0.08f, 0.03f, 0.12f, 1};
    item.style.shadowColor = {0, 0, 0, 0.55f};
    item.style.shadowOffset = {0, -4};
    item.halign = align;
    item.wrap = wrap;
    item.minSize = size * 0.6f;
    item.layer = kAdvertLayer;
    item.order = order;
    out.add(std::move(item));
}

// Scales the colour's own alpha instead of replacing it: 0.8 at half fade becomes 0.4.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

}  // namespace

// Lies 28 units from the left and top edges. The drawing below takes the button's place from here
// too, so a press tested against this rectangle matches the picture.
Rect closeButtonRect() { return {28, H - 28 - 96, 96, 96}; }

void drawHouseAdvert(const DesktopAdService::View& view, const AdSettings& settings, Mode mode, render::DrawList& out) {
    if (!view.showing) return;
    const float t = float(view.elapsed);
    // The floor keeps the divisions by the duration below from dividing by zero.
    const float duration = std::max(0.1f, settings.duration);
    const HouseAdvert fallback{"Sprites/Knives/knife_default", "SPINWOOD", "Throw. Stick. Repeat.", {1, 0.75f, 0.3f, 1}};
    // An index outside the list is pulled to its nearest end. The fallback is a local that lives
    // as long as this reference.
    const HouseAdvert& ad = settings.adverts.empty() ? fallback
                                                     : settings.adverts[size_t(std::clamp(view.advert, 0, int(settings.adverts.size()) - 1))];
    // The first quarter second fades the advert in over the game.
    const float in = std::clamp(t / 0.25f, 0.0f, 1.0f);

    sprite(out, "Sprites/Ads/backdrop", {W / 2, H / 2}, {W, H}, 0, withAlpha(Color::white(), in), 0);
    // The glow behind the knife turns slowly one way, a second fainter one the other.
    sprite(out, "Sprites/Ads/rays", kStage, {760, 760}, t * 18.0f, withAlpha(ad.glow, 0.55f * in), 1);
    sprite(out, "Sprites/Ads/rays", kStage, {560, 560}, -t * 30.0f, withAlpha(Color::white(), 0.25f * in), 2);
    sprite(out, "Sprites/Gameplay/throw_flash", kStage, {420, 420}, 0, withAlpha(ad.glow, 0.35f * in), 3);

    // The knife: a full turn every 2.5 s, breathing a little, as it would in the collection.
    const float breathe = 1.0f + 0.04f * std::sin(t * 3.0f);
    // The knife starts 60 units high and settles during the fade: at 0.125 s it is still 30 above
    // its place.
    const float drop = (1.0f - in) * 60.0f;
    sprite(out, ad.sprite, {kStage.x, kStage.y + drop}, {130 * breathe, 520 * breathe}, -t * 144.0f, withAlpha(Color::white(), in), 4);

    // The end card fades in over the last 0.3 s after the pay-out.
    const float endCard = view.rewarded ? std::clamp((t - duration) / 0.3f, 0.0f, 1.0f) : 0.0f;

    // Caption block; it gives way to the end card, whose lines sit where the title was.
    const float captions = in * (1.0f - endCard);
    // False in the very first frame and again once the end card is fully in, so invisible text is
    // not added.
    if (captions > 0) {
        text(out, ad.title, {40, 330, W - 80, 110}, "condensed", 78, withAlpha({1, 0.93f, 0.7f, 1}, captions), 10, false, 5);
        text(out, ad.caption, {70, 220, W - 140, 110}, "bold", 34, withAlpha({0.95f, 0.9f, 1, 0.95f}, captions), 10, true);
        text(out, "New knives wait in the collection", {40, 156, W - 80, 50}, "regular", 26,
             withAlpha({0.85f, 0.8f, 0.95f, 0.8f}, captions), 10);
    }

    // Progress along the bottom edge.
    const float progress = std::clamp(t / duration, 0.0f, 1.0f);
    sprite(out, "Sprites/UI/Panels/bar_back", {W / 2, 66}, {W - 120, 28}, 0, withAlpha(Color::white(), 0.8f * in), 20);
    render::Fill bar{render::FillMethod::Horizontal, progress, 0, true};
    sprite(out, "Sprites/UI/Panels/bar_fill", {W / 2, 66}, {W - 120, 28}, 0, withAlpha(Color::white(), in), 21, bar);

    // "AD" badge and the countdown ring, top right.
    sprite(out, "Sprites/Ads/badge", {W - 200, H - 76}, {84, 44}, 0, withAlpha(Color::white(), in), 20);
    // Sprites are placed by their centre and boxes by their lower left corner: W - 200 less half
    // of 84 is W - 242, and H - 76 less half of 44 is H - 98, so the text covers the badge.
    text(out, "AD", {W - 242, H - 98, 84, 44}, "bold", 26, withAlpha({0.25f, 0.14f, 0, 1}, in), 21);
    const Vec2 ring{W - 84, H - 84};
    sprite(out, "Sprites/UI/Controls/ring_back", ring, {112, 112}, 0, withAlpha(Color::white(), in), 20);
    if (!view.rewarded) {
        // The ring empties as the bar fills: 2 s into a 5 s video the bar is at 0.4, the ring at
        // 0.6 and the number reads 3.
        render::Fill left{render::FillMethod::Radial360, 1.0f - progress, 2, true};
        sprite(out, "Sprites/UI/Controls/ring_fill", ring, {112, 112}, 0, withAlpha(Color::white(), in), 21, left);
        // Rounded up and held at 1, so no zero shows if the time is up but the snapshot is not yet
        // marked as rewarded.
        const int seconds = std::max(1, int(std::ceil(duration - t)));
        text(out, std::to_string(seconds), {ring.x - 56, ring.y - 56, 112, 112}, "bold", 44, withAlpha(Color::white(), in), 22, false, 3);
        text(out, (mode == Mode::Reward ? "Reward in " : "Watch on for the reward: ") + std::to_string(seconds) + " s", {40, 96, W - 80, 44}, "bold", 28,
             withAlpha({1, 0.9f, 0.6f, 1}, in), 22);
    } else {
        sprite(out, "Sprites/UI/Icons/star", ring, {64, 64}, 0, Color::white(), 22);
    }

    // These orders lie below the end card's 40 and up, so after the pay-out the button is still
    // drawn but darkened by the dimming.
    if (view.closable) {
        const Rect c = closeButtonRect();
        const Vec2 centre{c.x + c.w / 2, c.y + c.h / 2};
        // The picture keeps its proportions of 112 to 120, which makes it about 103 high, a little
        // more than the 96 of the rectangle.
        sprite(out, "Sprites/UI/Buttons/round_button", centre, {c.w, c.w * 120.0f / 112.0f}, 0, Color::white(), 30);
        sprite(out, "Sprites/UI/Icons/close", {centre.x, centre.y + 4}, {56, 56}, 0, Color::white(), 31);
        if (!view.rewarded)
            text(out, "Close now and the reward is lost", {c.x, c.y - 46, 420, 40}, "regular", 22,
                 {1, 0.85f, 0.85f, 0.85f}, 31, false, 0, HAlign::Left);
    }

    if (view.rewarded) {
        // End card: a golden star bursts in over a dimmed advert.
        const float e = endCard;
        render::RectItem dim;
        dim.rect = {0, 0, W, H};
        dim.color = {0.05f, 0.02f, 0.1f, 0.72f * e};
        dim.layer = kAdvertLayer;
        dim.order = 40;
        out.add(dim);
        // Grows from about 0.6 to 1 while the card fades in, then keeps pulsing by 0.05 either
        // way, so the star stays between 285 and 315 units wide.
        const float pop = 0.6f + 0.4f * e + 0.05f * std::sin(t * 8.0f);
        sprite(out, "Sprites/Ads/rays", {W / 2, 700}, {700, 700}, t * 40.0f, withAlpha({1, 0.85f, 0.3f, 1}, 0.6f * e), 41);
        sprite(out, "Sprites/Ads/endcard", {W / 2, 700}, {300 * pop, 300 * pop}, 0, withAlpha(Color::white(), e), 42);
        text(out, "REWARD EARNED", {40, 460, W - 80, 100}, "condensed", 72, withAlpha({1, 0.92f, 0.5f, 1}, e), 43, false, 5);
        text(out, "Back to the game...", {40, 390, W - 80, 60}, "bold", 32, withAlpha(Color::white(), e), 43);
    }
}

}  // namespace sw::ads
