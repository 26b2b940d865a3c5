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
        const auto* s = std::get_if<SpriteItem>(&l.items()[i]);
        got.push_back(s ? s->sprite : "text");
    }
    EXPECT_EQ(got, (std::vector<std::string>{"c", "b", "d", "e", "a", "text"}));
}

TEST(DrawSources, RunInTheirOrderAndCanBeRemoved) {
    std::vector<std::string> calls;
    int late = addDrawSource("late", 10, [&](DrawList& l) {
        calls.push_back("late");
        l.add(RectItem{});
    });
    int early = addDrawSource("early", -10, [&](DrawList&) { calls.push_back("early"); });
    DrawList l;
    l.add(RectItem{});  // cleared by collect
    collect(l);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(l.size(), 1u);
    removeDrawSource(late);
    removeDrawSource(early);
    calls.clear();
    collect(l);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(l.empty());
}

TEST(SortingLayers, ComeFromTheDisplaySettings) {
    EXPECT_LT(sortingLayerIndex("Background"), sortingLayerIndex("Default"));
    EXPECT_LT(sortingLayerIndex("Default"), sortingLayerIndex("Effects"));
    EXPECT_EQ(sortingLayerIndex(""), sortingLayerIndex("Default"));
    log::Capture cap;
    EXPECT_EQ(sortingLayerIndex("NoSuchLayer"), sortingLayerIndex("Default"));
    EXPECT_EQ(sortingLayerIndex("NoSuchLayer"), sortingLayerIndex("Default"));
    EXPECT_EQ(cap.count("NoSuchLayer"), 1);  // once per name
}

}  // namespace
