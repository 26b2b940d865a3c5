// The paged scroller: page placement, swipes and snaps through real pointer input, gliding, dots,
// buttons and keys, and a saved page outside the catalogue.
#include "CollectionScene.h"

#include "platform/input/Input.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

using swtest::CollectionScene;
using swtest::kSceneDt;
using swtest::runFor;

namespace {

// Builds a pager by hand from a viewport, a content and four bare pages, so the layout is checked
// without the shop's scene.
TEST(PageViewLayout, PagesSitSideBySideOnWholeUnitsOfTheViewport) {
    swtest::freshEngine();
    sw::ShopConfig::Unload();
    sw::SceneObject* view = sw::world().create("View");
    auto* viewRect = view->addComponent<sw::ui::RectTransform>();
    viewRect->setSizeDelta({720.6f, 400});
    sw::SceneObject* content = sw::world().create("Content", view);
    auto* contentRect = content->addComponent<sw::ui::RectTransform>();
    for (int i = 0; i < 4; ++i) sw::world().create("Page" + std::to_string(i), content)->addComponent<sw::ui::RectTransform>();
    auto* scroll = view->addComponent<sw::ui::ScrollRect>();
    scroll->content = contentRect;
    scroll->vertical = false;
    auto* pager = view->addComponent<sw::PageView>();
    sw::engine::frame(kSceneDt);
    // The viewport's 720.6 counts as 720 whole units, and four pages make 4 * 720 = 2880. The
    // first page's centre is at -2880 / 2 + 720 / 2 = -1080, and each next one is 720 further.
    EXPECT_EQ(contentRect->sizeDelta(), (sw::Vec2{2880, 0}));
    const float pages[] = {-1080, -360, 360, 1080};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(sw::ui::rectOf(content->child(i))->anchoredPosition().x, pages[i], 0.05f);
        // To show a page, the content moves the opposite way: page 0 sits at -1080, so the content
        // goes to 1080.
        EXPECT_EQ(pager->pagePositions()[size_t(i)], (sw::Vec2{-pages[i], 0}));
    }
    EXPECT_NEAR(contentRect->anchoredPosition().x, 1080, 0.05f) << "the equipped page, 0, in view";
    // There is no fixture here to stop the engine in its TearDown().
    swtest::stopEngine();
}

struct PageViewTest : CollectionScene {
    void SetUp() override {
        open();
        show();
    }
    // A drag across the pages, `dx` screen pixels over `seconds`, one move a frame, then let go.
    static void drag(float dx, float seconds) {
        // Starts on the side the drag moves away from. A drag of -420 runs from 570 to 150, while
        // the longest swipes go on to negative x.
        const sw::Vec2 from{dx > 0 ? 150.0f : 570.0f, 405};
        sw::input::injectPointer(sw::input::PointerPhase::Down, from);
        sw::engine::frame(kSceneDt);
        // Adding 0.5 rounds to the nearest number of frames. The minimum of one keeps a very short
        // drag from dividing by zero below.
        const int steps = std::max(1, int(seconds / kSceneDt + 0.5f));
        for (int i = 1; i <= steps; ++i) {
            sw::input::injectPointer(sw::input::PointerPhase::Move, {from.x + dx * float(i) / float(steps), from.y});
            sw::engine::frame(kSceneDt);
        }
        sw::input::injectPointer(sw::input::PointerPhase::Up, {from.x + dx, from.y});
        sw::engine::frame(kSceneDt);
    }
    static sw::SceneObject* dot(int i) { return pages()->pageSelectionIcons->gameObject()->child(i); }
};

struct Swipe {
    const char* name;
    int fromPage;
    float dx;  // screen pixels; negative drags toward later pages
    float seconds;
    int landsOn;
};

class Swipes : public PageViewTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(Swipes, AQuickSwipeFlipsOnePageAnythingElseSnapsToTheNearest) {
    const Swipe s = GetParam();
    pages()->SetPage(s.fromPage);
    drag(s.dx, s.seconds);
    // Leaves the glide time to finish, so the checks see the resting page and not a position on
    // the way.
    runFor(1.0);
    EXPECT_EQ(pages()->currentPage(), s.landsOn);
    EXPECT_FALSE(pages()->gliding());
    EXPECT_EQ(shop()->iShopSelected, s.landsOn) << "the screen hears of the page in view";
    const sw::Vec2 at = pages()->pagePositions()[size_t(s.landsOn)];
    EXPECT_EQ(shop()->shopPageContent->anchoredPosition(), at) << "it settles exactly on the page";
}

// The rows bracket the limits: 150 pixels flip the page in 0.2 s but not in 0.4 s, and 80 pixels
// fail even in 0.1 s. The limits thus lie between 0.2 and 0.4 s and between 80 and 150 pixels.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, Swipes,
    ::testing::Values(Swipe{"QuickFlipsOne", 0, -150, 0.2f, 1}, Swipe{"SlowSnapsBack", 0, -150, 0.4f, 0},
                      Swipe{"QuickButShortSnapsBack", 0, -80, 0.1f, 0}, Swipe{"SlowPastHalfMovesOne", 0, -420, 0.5f, 1},
                      Swipe{"QuickBackward", 2, 150, 0.2f, 1}, Swipe{"BackwardOnTheFirstStays", 0, 150, 0.2f, 0},
                      // Not below a page's width: no swipe, the nearest page of where it ends.
                      Swipe{"QuickOverAPageSnapsToNearest", 0, -700, 0.2f, 1}, Swipe{"QuickOverTwoPages", 0, -1500, 0.25f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageViewTest, ADragOverATileScrollsWithoutTappingIt) {
    const auto before = equipped();
    drag(-300, 0.2f);
    runFor(1.0);
    EXPECT_EQ(pages()->currentPage(), 1);
    EXPECT_EQ(equipped(), before);
    // The equipped knife alone would not reveal a stray tap, because tapping a locked tile only
    // moves the frame; the frame is therefore checked too.
    EXPECT_TRUE(shop()->tile(0, 0)->selected()) << "no tile took the press as a tap";
}

TEST_F(PageViewTest, DotsButtonsAndKeysFollowThePage) {
    // A dot counts as lit by the picture it shows, so this path must match the sprite the pager
    // sets.
    auto lit = [&](int i) { return dot(i)->getComponent<sw::ui::Image>()->sprite.path == "Sprites/UI/Controls/dot_on"; };
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));
    EXPECT_FALSE(pages()->prevButton->activeSelf()) << "nothing before the first page";
    EXPECT_TRUE(pages()->nextButton->activeSelf());
    clearSounds();
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/KnifeShop/ShopUI/Next"));
    runFor(1.0);
    EXPECT_EQ(pages()->currentPage(), 1);
    EXPECT_EQ(started("Sounds/button_click"), 1) << "the arrow clicks";
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(pages()->prevButton->activeSelf());
    // The key is held for a single frame, one press, and so moves one page.
    sw::input::injectKey(sw::input::Key::Right, true);
    sw::engine::frame(kSceneDt);
    sw::input::injectKey(sw::input::Key::Right, false);
    runFor(1.0);
    EXPECT_EQ(pages()->currentPage(), 2);
    EXPECT_EQ(shop()->iShopSelected, 2);
    const int last = pages()->pageCount() - 1;
    pages()->SetPage(last);
    pages()->LerpToPage(last);
    EXPECT_FALSE(pages()->nextButton->activeSelf()) << "nothing after the last page";
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/KnifeShop/ShopUI/Prev"));
    runFor(1.0);
    EXPECT_EQ(pages()->currentPage(), last - 1);
    // Counted since the clearSounds() above: one click for Next and one for Prev, with the Right
    // key in between adding nothing.
    EXPECT_EQ(started("Sounds/button_click"), 2) << "so does the other one; the key made none";
    EXPECT_TRUE(lit(last - 1));
}

// Uses CollectionScene directly because the saved document has to be in place before the scene
// loads.
TEST_F(CollectionScene, ASavedEquippedKnifeOutsideTheCatalogueOpensOnTheDefaultKnife) {
    // Page 40 is far beyond the six pages saved here. Knife 3 is unlocked on page 0, yet the
    // fallback must be knife 0, so the saved index is dropped together with the page.
    open("HomeScene", R"({"shopSelected":40,"knifeSelected":3,"datas":[{"unlocks":[0,3]},{"unlocks":[]},{"unlocks":[]},{"unlocks":[]},{"unlocks":[]},{"unlocks":[]}]})");
    show();
    EXPECT_EQ(equipped(), std::make_pair(0, 0));
    EXPECT_EQ(pages()->currentPage(), 0);
    EXPECT_EQ(shop()->iShopSelected, 0);
    EXPECT_TRUE(shop()->tile(0, 0)->selected());
    EXPECT_EQ(pages()->pageSelectionIcons->gameObject()->child(0)->getComponent<sw::ui::Image>()->sprite.path,
              "Sprites/UI/Controls/dot_on");
    EXPECT_TRUE(unlocked(0, 3)) << "the unlocks stay";
    EXPECT_TRUE(logs.contains(sw::log::Level::Warning, "equipping knife 0 of page 0"));
}

}  // namespace
