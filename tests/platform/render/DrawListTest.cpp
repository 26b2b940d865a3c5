/*
 * Checks the list of things to draw and the sources that fill it, without a renderer. Items go
 * into a DrawList, which hands back an order of indices, and clearing it lets later items reuse
 * earlier places, so stale fields are looked for. Draw sources are registered outside any list,
 * and collect runs them over the one it is given; a test that adds a source must remove it again.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"

using namespace sw;
using namespace sw::render;

namespace {

SpriteItem sprite(int layer, int order, const std::string& name) {
    SpriteItem s;
    s.layer = layer;
    s.order = order;
    s.sprite = name;
    return s;
}

// Submitted as a, b, c, d, text, e. Layer 0 comes first, with c at order -2 and then b, d, e tied
// at 5 in submission order; a on layer 1 follows, and the overlay text ends the list.
TEST(DrawOrder, SortsByLayerThenOrderThenSubmission) {
    DrawList l;
    l.add(sprite(1, 0, "a"));
    l.add(sprite(0, 5, "b"));
    l.add(sprite(0, -2, "c"));
    l.add(sprite(0, 5, "d"));  // same key as b: after it
    TextItem t;
    t.layer = kOverlayLayer;
    l.add(t);
    l.add(sprite(0, 5, "e"));
    std::vector<std::string> got;
    for (size_t i : l.drawOrder()) {
        // drawOrder gives indices into items(), and get_if yields null for an item of another
        // kind, which here can only be the text.
        const auto* s = std::get_if<SpriteItem>(&l.items()[i]);
        got.push_back(s ? s->sprite : "text");
    }
    EXPECT_EQ(got, (std::vector<std::string>{"c", "b", "d", "e", "a", "text"}));
}

// Every field of a kept item handed out again reads as the defaults, whatever was drawn at its
// place before, of its kind or another.
void expectDefaults(const SpriteItem& s, const char* what) {
    // Compares with a freshly made item, so a changed default needs no edit here; a new field does
    // need a line of its own.
    const SpriteItem d{};
    EXPECT_TRUE(s.sprite.empty()) << what;
    EXPECT_EQ(s.space, d.space) << what;
    EXPECT_EQ(s.transform.a, d.transform.a) << what;
    EXPECT_EQ(s.transform.d, d.transform.d) << what;
    EXPECT_EQ(s.transform.tx, d.transform.tx) << what;
    EXPECT_EQ(s.size, d.size) << what;
    EXPECT_EQ(s.pivot, d.pivot) << what;
    EXPECT_EQ(s.color, d.color) << what;
    EXPECT_EQ(s.flipX, d.flipX) << what;
    EXPECT_EQ(s.layer, d.layer) << what;
    EXPECT_EQ(s.order, d.order) << what;
    EXPECT_EQ(s.clip, d.clip) << what;
    EXPECT_EQ(s.fill.method, d.fill.method) << what;
    EXPECT_EQ(s.fill.amount, d.fill.amount) << what;
    EXPECT_EQ(s.blend, d.blend) << what;
    EXPECT_EQ(s.sliced, d.sliced) << what;
    EXPECT_EQ(s.borderScale, d.borderScale) << what;
    EXPECT_EQ(s.owner, d.owner) << what;
}

void expectDefaults(const TextItem& t, const char* what) {
    const TextItem d{};
    EXPECT_TRUE(t.text.empty()) << what;
    EXPECT_TRUE(t.style.font.empty()) << what;
    EXPECT_EQ(t.style.size, d.style.size) << what;
    EXPECT_EQ(t.style.color, d.style.color) << what;
    EXPECT_EQ(t.box, d.box) << what;
    EXPECT_EQ(t.halign, d.halign) << what;
    EXPECT_EQ(t.wrap, d.wrap) << what;
    EXPECT_EQ(t.layer, d.layer) << what;
    EXPECT_EQ(t.clip, d.clip) << what;
}

// Moves the fields away from their defaults first, since a field left at its default could not
// show that it had been carried over.
TEST(DrawList, KeptItemsComeBackWithTheirDefaults) {
    DrawList l;
    SpriteItem& s = l.addSprite();
    s.sprite = "Sprites/Items/apple";
    s.space = Space::Screen;
    s.transform = {2, 0, 0, 2, 5, 6};
    s.size = {3, 4};
    s.pivot = {0, 1};
    s.color = {1, 0, 0, 0.5f};
    s.flipX = true;
    s.layer = 7;
    s.order = 9;
    s.clip = Rect{1, 2, 3, 4};
    s.fill = {FillMethod::Radial360, 0.25f, 2, false};
    s.blend = Blend::Additive;
    s.sliced = true;
    s.borderScale = 0.5f;
    TextItem& t = l.addText();
    t.text = "READY!";
    t.style.font = "bold";
    t.style.size = 80;
    t.style.color = {0, 1, 0, 1};
    t.box = {0, 0, 300, 60};
    t.halign = HAlign::Left;
    t.wrap = true;
    t.layer = 3;
    t.clip = Rect{0, 0, 10, 10};

    // The first place now held a sprite and the second a text, so the two addSprite calls cover
    // reuse by the same kind and by another.
    l.clear();
    expectDefaults(l.addSprite(), "a sprite where a sprite was");
    expectDefaults(l.addSprite(), "a sprite where a text was");
    l.clear();
    // Takes the first place, so that the text lands on the second, where the last round put a
    // sprite.
    l.addRect();
    expectDefaults(l.addText(), "a text where a sprite was");
}

TEST(DrawSources, RunInTheirOrderAndCanBeRemoved) {
    std::vector<std::string> calls;
    // Registered first but with the higher number, so the expected early, late sequence can only
    // come from the order values. Both callbacks hold references to locals of this test and must
    // be removed before it ends.
    int late = addDrawSource("late", 10, [&](DrawList& l) {
        calls.push_back("late");
        l.add(RectItem{});
    });
    int early = addDrawSource("early", -10, [&](DrawList&) { calls.push_back("early"); });
    DrawList l;
    l.add(RectItem{});  // cleared by collect
    collect(l);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    // One item: the rectangle added by the late source. The one added before collect is gone, and
    // early adds nothing.
    EXPECT_EQ(l.size(), 1u);
    removeDrawSource(late);
    removeDrawSource(early);
    calls.clear();
    // With no source left, collect still empties the list, dropping the rectangle from the
    // previous run.
    collect(l);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(l.empty());
}

TEST(SortingLayers, ComeFromTheDisplaySettings) {
    // Only the relative order is fixed, so layers may be added between these without breaking the
    // test.
    EXPECT_LT(sortingLayerIndex("Background"), sortingLayerIndex("Default"));
    EXPECT_LT(sortingLayerIndex("Default"), sortingLayerIndex("Effects"));
    EXPECT_EQ(sortingLayerIndex(""), sortingLayerIndex("Default"));
    log::Capture cap;
    EXPECT_EQ(sortingLayerIndex("NoSuchLayer"), sortingLayerIndex("Default"));
    EXPECT_EQ(sortingLayerIndex("NoSuchLayer"), sortingLayerIndex("Default"));
    EXPECT_EQ(cap.count("NoSuchLayer"), 1);  // once per name
}

}  // namespace
