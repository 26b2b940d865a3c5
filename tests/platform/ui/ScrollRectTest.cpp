/*
 * Drives a horizontal scroll view with injected drags and checks the content's offset, its speed
 * and its return from past the end. The fixture builds a 600-wide view over 6000-wide content, so
 * the content can travel 2700 units either way from the centre. A small probe component sits on
 * the same object and records the drag events it gets beside the scroller.
 */
#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"

using namespace sw;
using namespace sw::ui;
using swtest::canvas;

namespace {
struct Scroll : swtest::UiTest {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // The base set-up has to come first, because it resets the engine and installs the ui systems
    // that the scene is built on.
    void SetUp() override {
        UiTest::SetUp();
        build(canvas("Canvas", R"({"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]},
            {"type": "Image"}, {"type": "DragProbe"},
            {"type": "ScrollRect", "content": {"ref": "View/Content"}, "vertical": false}],
            "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [6000, 400]}]}]})"));
        scroll = get<ScrollRect>("Canvas/View");
        content = get<RectTransform>("Canvas/View/Content");
    }
};

// Another component on the scroll view's object, as a paged scroller would be.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // One letter per event, so a single comparison checks both the order and the number of calls.
    std::string log;
    Vec2 lastDelta;
    void onBeginDrag(const PointerEventData&) override { log += "B"; }
    void onDrag(const PointerEventData& e) override {
        log += "D";
        lastDelta = e.delta;
    }
    void onEndDrag(const PointerEventData&) override { log += "E"; }
};
// Runs during static initialisation, before any test, so the fixture's JSON can name the type.
[[maybe_unused]] const bool kDragProbeDeclared = SW_REGISTER_COMPONENT(DragProbe);
}  // namespace

TEST_F(Scroll, DragEventsReachEveryComponentOfTheObject) {
    auto* probe = get<DragProbe>("Canvas/View");
    // With inertia on, the content could glide on in the frame after the release and miss the
    // exact -40 expected below.
    scroll->inertia = false;
    drag({360, 640}, {320, 640}, 4);
    // Each move is 10 pixels. The first one passes the threshold and delivers both the begin and a
    // drag, so four moves give four D's and no distance is lost.
    EXPECT_EQ(probe->log, "BDDDDE") << "begin once the threshold is passed, a move per event, end at the release";
    EXPECT_EQ(probe->lastDelta, Vec2(-10, 0)) << "each move's delta, design pixels";
    EXPECT_NEAR(content->anchoredPosition().x, -40, 1e-3);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(Scroll, AFlickGlidesOnSlowingDownAndAPressStopsIt) {
    drag({500, 640}, {200, 640}, 5);  // 60 px a frame to the left
    float v = scroll->velocity().x;
    // The finger moves 60 units in a sixtieth of a second, about 3600 a second, so the bound
    // leaves a wide margin.
    EXPECT_LT(v, -1000) << "the flick's speed, canvas units per second";
    float x0 = content->anchoredPosition().x;
    frames(10);
    float x1 = content->anchoredPosition().x;
    EXPECT_LT(x1, x0) << "it glides on";
    EXPECT_GT(scroll->velocity().x, v) << "and slows down";
    EXPECT_LT(scroll->velocity().x, 0);

    down({360, 640});
    frame();
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0)) << "touching the content stops it";
    float held = content->anchoredPosition().x;
    frames(5);
    EXPECT_EQ(content->anchoredPosition().x, held) << "nothing moves while held";
    up({360, 640});
    frame();

    // Starts a glide without a finger, so that stopMovement is tested apart from the press above.
    scroll->setVelocity({-800, 0});
    frame();
    scroll->stopMovement();
    float stopped = content->anchoredPosition().x;
    frames(5);
    EXPECT_EQ(content->anchoredPosition().x, stopped) << "a stopped glide stays where it is";
}

TEST_F(Scroll, PastTheEndTheContentSpringsBackAndTheNormalizedPositionFollows) {
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4);
    scroll->setNormalizedPosition({0, 0});
    // Position 0 puts the content at +2700, half of 6000 - 600; position 1 would put it at -2700.
    EXPECT_NEAR(content->anchoredPosition().x, 2700, 1e-2) << "the content's left end at the view's left edge";
    drag({200, 640}, {500, 640}, 5);
    EXPECT_GT(content->anchoredPosition().x, 2700) << "pulled past the end";
    EXPECT_LT(content->anchoredPosition().x, 2700 + 300) << "but less than the finger moved";
    frames(60);
    EXPECT_NEAR(content->anchoredPosition().x, 2700, 0.5) << "springs back inside";
    scroll->setNormalizedPosition({1, 0});
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4);
}
