/*
 * Checks what images, labels, masks and fade groups hand to the renderer, along with the
 * rectangles and sizes behind it. The drawing tests build a canvas, run a frame, collect the draw
 * list and look up items by the name of the object that owns them. Other tests read a component
 * straight after changing it, with no frame between. Expected positions follow from a 720 x 1280
 * screen with y pointing up and its centre at (360, 640).
 */
#include "UiFixture.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Automation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFrame.h"

#include <cmath>

using namespace sw;
using namespace sw::ui;
using swtest::canvas;

namespace {
struct Graphics : swtest::UiTest {
    // Shared by every `collect()` in a test. Pointers returned by `item()` point into it, so look
    // them up again after collecting anew.
    render::DrawList list;
    void collect() { render::collect(list); }
    // T picks the kind of draw item, such as a sprite or a text, and the first one owned by an
    // object of that name is returned. Items without an owner are passed over.
    template <class T>
    const T* item(const std::string& ownerName) {
        for (const auto& it : list.items())
            if (const T* t = std::get_if<T>(&it); t && t->owner && t->owner->name == ownerName) return t;
        // Marks the test as failed but does not stop it, so callers still have to assert the
        // pointer before using it.
        ADD_FAILURE() << "no item for " << ownerName;
        return nullptr;
    }
};
}  // namespace

TEST_F(Graphics, FillAmountStaysWithinZeroAndOne) {
    build(canvas("Canvas", R"({"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "Image", "imageType": "Filled", "fillAmount": 3.5}]})"));
    auto* bar = get<Image>("Canvas/Bar");
    EXPECT_EQ(bar->fillAmount(), 1.0f) << "an authored amount above 1 reads as 1";
    // Covers both sides of the range, its two ends and NaN, which must read as 0. NaN passes
    // neither a "below 0" nor an "above 1" comparison, so plain range checks alone would let it
    // through.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-0.2f, 0.0f}, {1.01f, 1.0f}, {NAN, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (auto [in, want] : cases) {
        bar->setFillAmount(in);
        EXPECT_EQ(bar->fillAmount(), want) << in;
    }
    // The countdown of the continue offer: 1.0 down by 0.01 a step never leaves the range.
    float fill = 1.0f;
    // 0.01 has no exact float value, so repeated subtraction need not land on 0. The loop
    // therefore tests for above zero and not for equality.
    while (fill > 0) {
        bar->setFillAmount(fill);
        ASSERT_GE(bar->fillAmount(), 0.0f);
        fill -= 0.01f;
    }
}

TEST_F(Graphics, ImagesDrawInScreenSpaceWithTheirFill) {
    build(canvas("Canvas", R"({"name": "Timer", "components": [{"type": "RectTransform", "anchoredPosition": [100, -200], "sizeDelta": [160, 160]},
        {"type": "Image", "sprite": "Sprites/UI/Panels/bar_fill", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
         "fillAmount": 0.4, "fillClockwise": false}]},
        {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]},
         {"type": "Image", "sprite": "Sprites/UI/Panels/panel", "imageType": "Sliced", "pixelsPerUnitMultiplier": 2}]})"));
    frame();
    collect();
    const auto* t = item<render::SpriteItem>("Timer");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->space, render::Space::Screen);
    EXPECT_GE(t->layer, render::kOverlayLayer) << "an overlay canvas draws above the world";
    // The centre is at (360 + 100, 640 - 200) = (460, 440), and half of 160 taken off each axis
    // gives (380, 360).
    EXPECT_EQ(t->transform.apply({0, 0}), Vec2(360 + 100 - 80, 640 - 200 - 80)) << "local origin at the bottom-left corner";
    EXPECT_EQ(t->size, Vec2(160, 160));
    EXPECT_EQ(t->fill.method, render::FillMethod::Radial360);
    EXPECT_EQ(t->fill.origin, 2);
    EXPECT_FALSE(t->fill.clockwise);
    EXPECT_FLOAT_EQ(t->fill.amount, 0.4f);
    const auto* p = item<render::SpriteItem>("Panel");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->sliced);
    // A `pixelsPerUnitMultiplier` of 2 halves the drawn border: 1 / 2 = 0.5.
    EXPECT_EQ(p->borderScale, 0.5f);
    EXPECT_GT(p->order, t->order) << "later siblings draw on top";

    get<Image>("Canvas/Timer")->setFillAmount(0);
    frame();
    collect();
    // Searches by hand because `item()` would report the expected absence as a failure. It also
    // shows that collecting again drops the Timer item of the first collection.
    for (const auto& it : list.items())
        if (const auto* s = std::get_if<render::SpriteItem>(&it)) {
            EXPECT_NE(s->owner->name, "Timer") << "an empty fill draws nothing";
        }
}

TEST_F(Graphics, SetNativeSizeTakesTheSpritesPixels) {
    // Dot is stretched to its parent, so its size depends on its anchors as well as its size
    // delta; `setNativeSize()` must still give it exactly the sprite's size.
    build(canvas("Canvas", R"({"name": "Dot", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Image", "sprite": "Sprites/UI/Buttons/round_button"}]},
        {"name": "Wide", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "Sprites/UI/Buttons/button_green"}]})"));
    auto* img = get<Image>("Canvas/Dot");
    Vec2 n = img->nativeSize();
    // A size of zero is what an image without a sprite reports, so this stops the test before it
    // compares meaningless sizes.
    ASSERT_GT(n.x, 0);
    img->setNativeSize();
    EXPECT_EQ(get<RectTransform>("Canvas/Dot")->size(), n);

    // The size follows the sprite shown: another one, one swapped in over it, the swap undone.
    const Vec2 g = get<Image>("Canvas/Wide")->nativeSize();
    ASSERT_GT(g.x, 0);
    // The two sprites must differ in size, or the checks below could not tell which one was
    // measured.
    ASSERT_FALSE(g == n);
    img->setSprite("Sprites/UI/Buttons/button_green");
    EXPECT_EQ(img->nativeSize(), g) << "another sprite";
    // The override wins over `sprite` while it is set, and clearing it brings the button's size
    // back without setting the sprite again.
    img->spriteOverride.path = "Sprites/UI/Buttons/round_button";
    EXPECT_EQ(img->nativeSize(), n) << "a sprite swapped in";
    img->spriteOverride = {};
    EXPECT_EQ(img->nativeSize(), g) << "the swap undone";
    img->sprite = {};
    EXPECT_EQ(img->nativeSize(), Vec2(0, 0));
    img->setNativeSize();
    // The rectangle still has the size from the first `setNativeSize()`: the sprite changes in
    // between altered only what `nativeSize()` reports.
    EXPECT_EQ(get<RectTransform>("Canvas/Dot")->size(), n) << "no sprite: the size stays";
}

TEST_F(Graphics, FadeGroupsMultiplyTheOpacityOfEverythingBelow) {
    build(canvas("Canvas", R"({"name": "Outer", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
          {"name": "Text", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]},
           {"type": "Label", "text": "READY!", "color": [1, 1, 1, 0.8], "outlineWidth": 2, "outlineColor": [0, 0, 0, 1]}]}]},
        {"name": "Solo", "components": [{"type": "CanvasGroup", "alpha": 0.5, "ignoreParentGroups": true}], "children": [
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})"));
    frame();
    collect();
    const auto* t = item<render::TextItem>("Text");
    ASSERT_TRUE(t);
    // Two nested groups of 0.5 multiply to 0.25, and the text's own alpha of 0.8 brings that to
    // 0.2. The opaque outline ends at 0.25.
    EXPECT_FLOAT_EQ(t->style.color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(t->style.outlineColor.a, 0.25f) << "the outline fades with the text";
    EXPECT_EQ(t->halign, render::HAlign::Center);
    const auto* icon = item<render::SpriteItem>("Icon");
    ASSERT_TRUE(icon);
    // Only Solo's own 0.5 counts; including Outer would give 0.25.
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f) << "a group that ignores its parents";
}

TEST_F(Graphics, AMaskClipsItsChildrensDrawing) {
    build(canvas("Canvas", R"({"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "Mask", "showMaskGraphic": false}],
        "children": [{"name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [600, 50]}, {"type": "Image"}]}]})"));
    frame();
    collect();
    // Looks through all the sprites, since hiding the mask's picture must leave no item for it
    // while its child is still drawn.
    for (const auto& it : list.items())
        if (const auto* s = std::get_if<render::SpriteItem>(&it)) {
            EXPECT_NE(s->owner->name, "Window") << "the mask's own picture is hidden";
        }
    const auto* strip = item<render::SpriteItem>("Strip");
    ASSERT_TRUE(strip && strip->clip);
    // The window's rectangle: 200 x 100 around (360, 640) starts at (260, 590). The strip is 600
    // wide and only 50 high, so the clip is clearly the mask's and not its own.
    EXPECT_EQ(*strip->clip, (render::Rect{260, 590, 200, 100}));
}

TEST_F(Graphics, APlainImageUnderAMaskWithAPictureTakesThePicturesShape) {
    // The collection's locked knife: the knife's picture masks a plain overlay into a silhouette.
    build(canvas("Canvas", R"({"name": "Knife", "components": [{"type": "RectTransform", "sizeDelta": [40, 160]},
        {"type": "Image", "sprite": "Sprites/Knives/knife_default"}, {"type": "Mask"}],
        "children": [{"name": "Overlay", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
                      {"type": "Image", "color": [0.1, 0.1, 0.2, 1]}]}]})"));
    frame();
    collect();
    const auto* o = item<render::SpriteItem>("Overlay");
    ASSERT_TRUE(o && o->clip);
    EXPECT_EQ(o->sprite, "Sprites/Knives/knife_default") << "drawn as the mask's picture";
    // The picture keeps the mask's full size so that it lines up with the knife underneath; the
    // clip alone limits it to the overlay. Shrinking it to the overlay would squash the
    // silhouette.
    EXPECT_EQ(o->size, Vec2(40, 160)) << "over the whole mask";
    EXPECT_EQ(o->color, (Color{0.1f, 0.1f, 0.2f, 1}));
    // The mask spans x 340 to 380 and y 560 to 720, and anchors from 0 to 0.5 keep its lower 80.
    EXPECT_EQ(*o->clip, (render::Rect{340, 560, 40, 80})) << "but only within the overlay's own rectangle (the lower half)";
}

TEST_F(Graphics, TheWalkWorksRectanglesOutFromTheTopDownAsEachControlWouldAlone) {
    // A scaled root canvas (360 x 640 units, whatever its own offsets say), stretched and fixed
    // children, an object without a rectangle in the middle (its children see an empty parent),
    // a nested canvas that sorts on its own under a stretched parent, and pivots off centre.
    build(R"({"name": "Canvas", "components": [{"type": "RectTransform", "sizeDelta": [5, 5]}, {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize", "scaleFactor": 2}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40]}, {"type": "Image"}],
       "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0, 1], "sizeDelta": [10, 30]},
         {"type": "Image"}]},
        {"name": "Plain", "children": [
          {"name": "Dot", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [8, 6]}, {"type": "Image"}]}]},
        {"name": "Pop", "components": [{"type": "RectTransform", "anchorMin": [0.25, 0], "anchorMax": [0.75, 1], "sizeDelta": [0, 0]},
         {"type": "Canvas", "overrideSorting": true, "sortingOrder": 5}], "children": [
          {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 50]},
           {"type": "Label", "text": "STAGE 3"}]}]}]}]})");
    struct Case {
        const char* path;
        Vec2 size[2];  // canvas units, before and after the resize
    };
    // A scale factor of 2 makes the root 720 / 2 by 1280 / 2, whatever its authored 5 x 5 says.
    // Back is 360 - 20 = 340 wide, then 360 - 60 = 300. Bar takes half of that plus 10: 180, then
    // 160. Pop spans the anchors 0.25 to 0.75, so half: 170, then 150, and Title follows it. Dot
    // gets only its own 8 x 6, because its parent has no rectangle.
    const Case cases[] = {{"Canvas", {{360, 640}, {360, 640}}},
                          {"Canvas/Back", {{340, 600}, {300, 600}}},
                          {"Canvas/Back/Bar", {{180, 30}, {160, 30}}},
                          {"Canvas/Back/Plain/Dot", {{8, 6}, {8, 6}}},
                          {"Canvas/Back/Pop", {{170, 600}, {150, 600}}},
                          {"Canvas/Back/Pop/Title", {{170, 50}, {150, 50}}}};
    // Round 0 checks the authored sizes and round 1 those after the resize at the end of the loop
    // body. The round number doubles as the index into each `size` pair.
    for (int round = 0; round < 2; ++round) {
        frame();
        // Built anew each round, because the rectangles it holds were worked out before the
        // resize.
        const UiFrame f = buildFrame();
        for (const Case& c : cases) {
            const UiNode* n = f.find(find(c.path));
            ASSERT_TRUE(n && n->hasRect) << c.path;
            // The frame passes rectangles down from parent to child while `RectTransform::rect()`
            // is asked for one control alone. Both must agree exactly, or drawing and code that
            // reads the transform would see different places.
            EXPECT_EQ(n->rect, get<RectTransform>(c.path)->rect()) << c.path << ", round " << round;
            EXPECT_EQ(Vec2(n->rect.w, n->rect.h), c.size[round]) << c.path << ", round " << round;
        }
        collect();
        const auto* bar = item<render::SpriteItem>("Bar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->size, cases[2].size[round]) << "drawn with the walk's rectangle";
        EXPECT_EQ(bar->transform.apply({1, 0}) - bar->transform.apply({0, 0}), Vec2(2, 0)) << "two screen pixels a unit";
        const auto* title = item<render::TextItem>("Title");
        ASSERT_TRUE(title);
        const float w = cases[5].size[round].x;
        // The box is relative to the pivot, here the middle of the top edge, so it reaches w / 2
        // to each side and 50 down. In round 0 that is {-85, -50, 170, 50}.
        EXPECT_EQ(title->box, (render::Rect{-w / 2, -50, w, 50}));
        // The next walk follows a resize of the stretched parent down to every level below it.
        get<RectTransform>("Canvas/Back")->setSizeDelta({-60, -40});
    }
}

TEST_F(Graphics, ALabelsPreferredWidthFollowsItsTextAtOnce) {
    build(canvas("Canvas", R"({"name": "Toast", "components": [{"type": "RectTransform", "sizeDelta": [10, 60]},
        {"type": "Label", "text": "", "fontSize": 30}]})"));
    // No frame is run in the test body, so each width below has to come from the current text and
    // font size and not from an earlier layout.
    auto* l = get<Label>("Canvas/Toast");
    EXPECT_EQ(l->preferredWidth(), 0.0f);
    l->setText("It's already unlocked!");
    float w = l->preferredWidth();
    EXPECT_GT(w, 200);
    EXPECT_LT(w, 450);
    EXPECT_EQ(w, render::measureText("It's already unlocked!", l->style()).x) << "the same measure the renderer lays out with";
    l->setText("Press again to exit game");
    EXPECT_GT(l->preferredWidth(), w) << "a longer text is wider, read right after it was set";
    // Copied before the font size changes, so it still measures at 30 and the ratio below compares
    // 60 with 30.
    render::TextStyle l30 = l->style();
    l->fontSize = 60;
    EXPECT_NEAR(l->preferredWidth() / render::measureText("Press again to exit game", l30).x, 2.0f, 0.1f);
    // The toast's strip: 30 units wider than the text.
    get<RectTransform>("Canvas/Toast")->setSizeDelta({l->preferredWidth() + 30, 60});
    EXPECT_EQ(get<RectTransform>("Canvas/Toast")->width(), l->preferredWidth() + 30);
}

TEST_F(Graphics, DescribeGivesTheDumpsControlFields) {
    build(canvas("Canvas", R"({"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "Sprites/UI/Panels/panel",
        "imageType": "Filled", "fillAmount": 0.5}, {"type": "Toggle", "isOn": false, "interactable": false}]},
        {"name": "Score", "active": false, "components": [{"type": "RectTransform"}, {"type": "Label", "text": "12"}, {"type": "Image"}]})"));
    // These start as null and `describe()` fills them in, so a value that is still null means that
    // nothing was written.
    nlohmann::ordered_json a, b, none;
    describe(*find("Canvas/Sound"), a);
    describe(*find("Canvas")->findChild("Score"), b);
    describe(*find("Canvas"), none);
    EXPECT_EQ(a["sprite"], "Sprites/UI/Panels/panel");
    EXPECT_EQ(a["fill"], 0.5);
    EXPECT_EQ(a["isOn"], false);
    EXPECT_EQ(a["interactable"], false);
    EXPECT_EQ(b["text"], "12") << "hidden labels keep their text in the dump";
    // Score has an image too, but it is not of the Filled type.
    EXPECT_FALSE(b.contains("fill")) << "only filled images have a fill";
    // Writing even one field would have turned the null into an object, so a plain canvas adds
    // nothing to the dump.
    EXPECT_TRUE(none.is_null());
}
