/*
 * Checks that a walk of the ui tree which is kept and updated in place always equals one taken
 * from scratch. Both walks, and what they draw, are written out as text with exact floats and
 * compared as strings. One test applies a long table of single changes to a scene that is rebuilt
 * for each; the other checks how many batches are walked again and when the kept result counts as
 * held. A new kind of change that affects the walk or the drawing belongs in the table.
 */
#include "UiFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFrame.h"

#include <cstdio>
#include <functional>
#include <sstream>

using namespace sw;
using namespace sw::ui;

namespace {

// Every value of a walk and of what it draws, floats exactly, so that two walks compare as text.
struct Text {
    // Collects the output; the helpers return the object itself so that calls can be chained in
    // the order the values should appear.
    std::ostringstream s;
    Text& f(float v) {
        char b[32];
        // Hexadecimal form loses no bits, so walks that differ in the last place compare as
        // different, and so do 0 and -0. The longest finite value needs about 25 characters, well
        // within the buffer.
        std::snprintf(b, sizeof b, " %a", double(v));
        s << b;
        return *this;
    }
    Text& m(const Affine& a) { return f(a.a).f(a.b).f(a.c).f(a.d).f(a.tx).f(a.ty); }
    Text& r(const render::Rect& q) { return f(q.x).f(q.y).f(q.w).f(q.h); }
    Text& clip(const std::optional<render::Rect>& c) {
        // A missing clip gets its own mark, so it cannot be mistaken for a clip rectangle of
        // zeros.
        if (c) r(*c);
        else s << " -";
        return *this;
    }
};

// Declared ahead because the frame version below ends by calling it.
std::string describe(const render::DrawList& list);

std::string describe(const UiFrame& frame) {
    Text t;
    for (const UiBatch& b : frame.batches) {
        t.s << "batch " << b.canvas->gameObject()->path() << " " << b.layer << " " << b.order << "\n";
        for (const UiNode& n : b.nodes) {
            // The graphic is reduced to whether there is one, since a pointer's value says nothing
            // about the result. The flags follow as 0 or 1 in a fixed order.
            t.s << "  " << n.obj->path() << " g" << (n.graphic != nullptr) << n.drawGraphic << n.blocksRaycasts << n.hasRect << " "
                << n.layer << " " << n.order << " " << n.shape;
            t.m(n.toScreen).clip(n.clip).f(n.alpha).r(n.rect);
            t.s << "\n";
        }
        for (const MaskShape& m : b.shapes) {
            t.s << "  shape " << m.sprite;
            t.m(m.toScreen).r(m.rect);
            t.s << "\n";
        }
    }
    // The nodes' lines hold no colour, text or sprite path, so the frame is drawn as well; without
    // this, a changed label or tint would leave the description the same.
    render::DrawList list;
    drawFrame(frame, list);
    return t.s.str() + describe(list);
}

std::string describe(const render::DrawList& list) {
    Text t;
    for (const render::DrawItem& it : list.items()) {
        // Item kinds not handled here still add an empty line, so their number and place in the
        // order count. For texts and rectangles only the alpha of the colour is written, while
        // sprites have all four channels.
        if (const auto* p = std::get_if<render::SpriteItem>(&it)) {
            t.s << "sprite " << p->sprite << " " << p->layer << " " << p->order << " " << int(p->fill.method);
            t.m(p->transform).f(p->size.x).f(p->size.y).f(p->color.r).f(p->color.g).f(p->color.b).f(p->color.a).clip(p->clip).f(p->fill.amount);
        } else if (const auto* x = std::get_if<render::TextItem>(&it)) {
            t.s << "text " << x->text << " " << x->layer << " " << x->order;
            t.m(x->transform).r(x->box).f(x->style.size).f(x->style.color.a).clip(x->clip);
        } else if (const auto* q = std::get_if<render::RectItem>(&it)) {
            t.s << "rect " << q->layer << " " << q->order;
            t.m(q->transform).r(q->rect).f(q->color.a).clip(q->clip);
        }
        t.s << "\n";
    }
    return t.s.str();
}

// A field written the way animations and authored data write it: past the component's setters.
void writeField(Component& c, const char* name, const Json& value) {
    // A component without a type gives a null reader, just like an unknown field name. The
    // assertion then leaves this helper only, and the calling test goes on with its failure
    // recorded.
    const ComponentType::Reader* reader = c.type() ? c.type()->field(name) : nullptr;
    ASSERT_TRUE(reader) << name;
    LoadContext ctx;
    std::string err;
    EXPECT_TRUE((*reader)(c, value, ctx, err)) << name << ": " << err;
}

struct KeptWalk : swtest::UiTest {
    // Called by the tests and not from SetUp, because the table test needs a new copy for each
    // case. The tree holds something for each row to change: a button with a label and a plain
    // sprite under it, a hidden control, a mask, nested fades, and two nested canvases, of which
    // Pop sorts on its own and Inner is drawn with its parent.
    void scene() {
        build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize", "scaleFactor": 1}], "children": [
          {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
             {"type": "Image", "color": [0.2, 0.3, 0.4, 1]}, {"type": "CanvasGroup", "alpha": 0.8}], "children": [
            {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [240, 90]},
               {"type": "Image", "sprite": "Sprites/UI/Panels/panel"}, {"type": "Button"}], "children": [
              {"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Label", "text": "PLAY"}]},
              {"name": "Spark", "position": [30, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Knives/knife_default"}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]},
            {"name": "Window", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 100]},
               {"type": "Image", "sprite": "Sprites/Knives/knife_default"}, {"type": "Mask"}], "children": [
              {"name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [600, 50]}, {"type": "Image"}]}]},
            {"name": "Fade", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "CanvasGroup", "alpha": 0.5}],
             "children": [{"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"}]}]}]},
          {"name": "Pop", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
             {"type": "Canvas", "overrideSorting": true, "sortingOrder": 5}], "children": [
            {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Label", "text": "STAGE 3"}]}]},
          {"name": "Inner", "components": [{"type": "RectTransform", "anchoredPosition": [100, 0]}, {"type": "Canvas"}], "children": [
            {"name": "Star", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]}]}]})");
        // A second root canvas with order 9, above Pop's 5, gives the tests a batch that is drawn
        // last and can change or vanish without the others.
        build(swtest::canvas("Top", R"({"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [30, 30]}, {"type": "Image"}],
            "children": [{"name": "Glint", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Knives/knife_default"}]}]})", 9));
    }
};

}  // namespace

TEST_F(KeptWalk, EveryChangeUnderACanvasShowsInTheNextWalkAsInOneTakenAfresh) {
    struct Case {
        // Receives the fixture so that a row can look objects up by path; it runs once, on a newly
        // built scene that has already been walked.
        const char* what;
        std::function<void(KeptWalk&)> change;
    };
    // Rows differ in how they write as well as in what: through setters, through plain members,
    // and through field readers that bypass the setters. Each route has to be noticed by the kept
    // walk, so a row that looks like a duplicate may be the only one covering its route.
    const Case cases[] = {
        {"a control moved", [](KeptWalk& t) { t.find("Canvas/Panel/Play")->setLocalPosition({10, -250, 0}); }},
        {"a parent turned", [](KeptWalk& t) { t.find("Canvas/Panel")->setLocalRotation(15); }},
        {"a control scaled", [](KeptWalk& t) { t.find("Canvas/Panel/Window")->setLocalScale({2, 1, 1}); }},
        {"anchored position set", [](KeptWalk& t) { t.get<RectTransform>("Canvas/Panel/Play")->setAnchoredPosition({5, 5}); }},
        {"a stretched parent resized", [](KeptWalk& t) { t.get<RectTransform>("Canvas/Panel")->setSizeDelta({-100, -40}); }},
        {"size written as a field", [](KeptWalk& t) { writeField(*t.get<RectTransform>("Canvas/Panel/Play"), "sizeDelta", Json::array({300, 60})); }},
        {"anchors written as a field", [](KeptWalk& t) { writeField(*t.get<RectTransform>("Canvas/Panel/Play/Text"), "anchorMax", Json::array({0.5, 1})); }},
        {"pivot set", [](KeptWalk& t) { t.get<RectTransform>("Canvas/Panel/Window")->setPivot({0, 0}); }},
        {"a control hidden", [](KeptWalk& t) { t.find("Canvas/Panel/Play")->setActive(false); }},
        {"a control shown", [](KeptWalk& t) { t.find("Canvas/Panel")->findChild("Hidden")->setActive(true); }},
        {"a control added",
         [](KeptWalk& t) {
             // Three changes in one row: a new object, its layout and its graphic. The object
             // joins a panel that was walked before it existed.
             SceneObject* o = world().create("Extra", t.find("Canvas/Panel"));
             o->addComponent<RectTransform>()->setSizeDelta({70, 20});
             o->addComponent<ui::Image>();
         }},
        {"a control built under another",
         [](KeptWalk& t) {
             buildTree(Json::parse(R"({"name": "Badge", "components": [{"type": "RectTransform", "sizeDelta": [12, 12]}, {"type": "Image"}]})"),
                       t.find("Canvas/Panel/Play"), false, "test", nullptr);
         }},
        {"a control removed", [](KeptWalk& t) { world().destroy(t.find("Canvas/Panel/Window")); }},
        {"a control moved to another parent", [](KeptWalk& t) { t.find("Canvas/Panel/Fade/Dot")->setParent(t.find("Canvas/Panel/Play")); }},
        {"siblings reordered", [](KeptWalk& t) { t.find("Canvas/Panel/Fade")->setSiblingIndex(0); }},
        {"a graphic disabled", [](KeptWalk& t) { t.get<ui::Image>("Canvas/Panel")->setEnabled(false); }},
        {"a graphic added", [](KeptWalk& t) { t.find("Canvas/Panel/Fade")->addComponent<ui::Image>(); }},
        {"a graphic removed", [](KeptWalk& t) { world().destroy(t.get<ui::Image>("Canvas/Panel/Window/Strip")); }},
        {"a fade set", [](KeptWalk& t) { t.get<CanvasGroup>("Canvas/Panel/Fade")->setAlpha(0.25f); }},
        {"a fade written as a field", [](KeptWalk& t) { writeField(*t.get<CanvasGroup>("Canvas/Panel"), "alpha", 0.4); }},
        {"a fade ignoring its parents", [](KeptWalk& t) { t.get<CanvasGroup>("Canvas/Panel/Fade")->ignoreParentGroups = true; }},
        {"a fade letting taps through", [](KeptWalk& t) { t.get<CanvasGroup>("Canvas/Panel/Fade")->blocksRaycasts = false; }},
        {"a fade switched off", [](KeptWalk& t) { t.get<CanvasGroup>("Canvas/Panel")->setEnabled(false); }},
        {"a button pressed",
         [](KeptWalk&) {
             // Screen (360, 340) is the middle of Play, which sits 300 units below the canvas'
             // centre. The finger is not lifted, so the button is still pressed when the walks are
             // compared.
             down({360, 340});
             frames(3);
         }},
        {"a button disabled", [](KeptWalk& t) { t.get<Button>("Canvas/Panel/Play")->interactable = false; }},
        {"a mask's own picture hidden", [](KeptWalk& t) { t.get<Mask>("Canvas/Panel/Window")->showMaskGraphic = false; }},
        {"a mask's picture changed", [](KeptWalk& t) { t.get<ui::Image>("Canvas/Panel/Window")->sprite.path = "Sprites/UI/Panels/panel"; }},
        {"a mask's picture taken away", [](KeptWalk& t) { t.get<ui::Image>("Canvas/Panel/Window")->sprite.path.clear(); }},
        {"a mask switched off", [](KeptWalk& t) { t.get<Mask>("Canvas/Panel/Window")->setEnabled(false); }},
        {"a nested canvas sorting on its own", [](KeptWalk& t) { t.get<Canvas>("Canvas/Inner")->overrideSorting = true; }},
        {"a nested canvas drawn with its parent again", [](KeptWalk& t) { t.get<Canvas>("Canvas/Pop")->overrideSorting = false; }},
        {"a canvas' sorting order", [](KeptWalk& t) { t.get<Canvas>("Top")->sortingOrder = -1; }},
        {"a canvas switched off", [](KeptWalk& t) { t.get<Canvas>("Canvas/Pop")->setEnabled(false); }},
        {"the canvas drawn last switched off", [](KeptWalk& t) { t.get<Canvas>("Top")->setEnabled(false); }},
        {"a canvas' scale", [](KeptWalk& t) { t.get<CanvasScaler>("Canvas")->scaleFactor = 2; }},
        {"a text changed", [](KeptWalk& t) { t.get<Label>("Canvas/Panel/Play/Text")->setText("GO"); }},
        {"a sprite changed", [](KeptWalk& t) { t.get<ui::Image>("Canvas/Panel/Play")->sprite.path = "Sprites/Knives/knife_default"; }},
        {"a colour changed", [](KeptWalk& t) { t.get<ui::Image>("Top/Icon")->color = Color{1, 0, 0, 1}; }},
        {"a fill changed",
         [](KeptWalk& t) {
             ui::Image* i = t.get<ui::Image>("Top/Icon");
             i->type = ImageType::Filled;
             i->setFillAmount(0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same steps as the fixture's SetUp, repeated because the previous case has altered
        // the scene and both kinds of state must start clean.
        engine::reset();
        input::reset();
        resetEvents();
        install();
        ASSERT_TRUE(render::start(true));
        scene();
        frame();
        UiFrame kept;
        buildFrame(kept);
        // The second call sees an unchanged scene and must walk nothing. That shows the kept
        // result is really in use before the change is made.
        buildFrame(kept);
        ASSERT_EQ(kept.walked, 0) << "nothing changed: every batch holds";
        const std::string before = describe(kept);
        {
            // Makes sure the closing comparison has something to compare: the plain sprite Spark
            // must come out in screen space, placed by the canvas it sits under.
            render::DrawList drawn;
            render::collect(drawn);
            bool placed = false;
            for (const render::DrawItem& it : drawn.items())
                if (const auto* p = std::get_if<render::SpriteItem>(&it); p && p->owner && p->owner->name == "Spark")
                    placed = p->space == render::Space::Screen;

            ASSERT_TRUE(placed) << "the sprite under the button is placed by its canvas";
        }
        // From here the kept frame is out of date, and no call tells it so; the next build has to
        // find that out from the scene.
        c.change(*this);
        // Walked before the frame ends too, as taps are, while removals asked for are pending.
        buildFrame(kept);
        // Carries out what was put off until the end of the frame, such as destroyed objects, so
        // the build after it must catch a second change to the same scene.
        frame();
        buildFrame(kept);
        // The call without an argument starts from nothing and serves as the reference for the
        // kept walk.
        const std::string fresh = describe(buildFrame());
        // Guards the table itself: a row with no visible effect would pass the equality below
        // without testing anything.
        EXPECT_NE(fresh, before) << "the case changes what is drawn";
        EXPECT_EQ(describe(kept), fresh);
        // Noticing a change must not leave a batch marked as changed forever, or keeping the walk
        // would save nothing from then on.
        buildFrame(kept);
        EXPECT_EQ(kept.walked, 0) << "and the walk holds again afterwards";
        EXPECT_EQ(describe(kept), fresh);
        // The frame's own drawing, sprites placed under the controls included: the module's
        // kept walk against one it takes afresh once reinstalled.
        render::DrawList drawn, afresh;
        // This must come before the uninstall, while the module still has the walk it kept through
        // the change. Collecting after the reinstall gives the reference.
        render::collect(drawn);
        uninstall();
        install();
        render::collect(afresh);
        EXPECT_EQ(describe(drawn), describe(afresh));
        render::stop();
    }
}

TEST_F(KeptWalk, OnlyTheCanvasWithAChangeIsWalkedAgain) {
    scene();
    frame();
    UiFrame kept;
    buildFrame(kept);
    // A first build walks everything. Inner has no sorting of its own and so adds no batch, which
    // leaves Canvas, Pop and Top.
    EXPECT_EQ(kept.walked, 3) << "the screen canvas, its own-sorting popup and the top canvas, drawn last";
    get<ui::Image>("Top/Icon")->color = Color{1, 0, 0, 1};
    // No frame runs after these two changes, so the move has to be noticed by the build itself.
    find("Canvas/Pop/Title")->setLocalPosition({0, 10, 0});
    buildFrame(kept);
    EXPECT_EQ(kept.walked, 1) << "a colour is drawn, not walked; the moved title's canvas is";
    // One batch walked again is enough to end the hold, even though the other two were kept.
    EXPECT_FALSE(kept.held);
    EXPECT_EQ(describe(kept), describe(buildFrame()));
    buildFrame(kept);
    EXPECT_TRUE(kept.held) << "every batch kept where it was";
    SceneObject* play = find("Canvas/Panel/Play");
    // Writing an equal value must not count as a change, or an animation resting on a key would
    // force a walk in every frame.
    play->setLocalPosition(play->localPosition());
    buildFrame(kept);
    EXPECT_EQ(kept.walked, 0) << "a pose set again to what it was, as an animation holding a key does";
    // Top is the last batch, so dropping it moves no other and calls for no walk. It shows that
    // `walked` being 0 does not imply `held`: code that stores positions in the node list must go
    // by `held`.
    get<Canvas>("Top")->setEnabled(false);
    buildFrame(kept);
    EXPECT_EQ(kept.walked, 0);
    EXPECT_FALSE(kept.held) << "a batch fewer: what indexes the nodes is out of date";
    EXPECT_EQ(describe(kept), describe(buildFrame()));
}
