// The toast queue: each message for its time plus the 1.0 s slide-out, in posting order.
#include <vector>

#include "FrameworkFixture.h"
#include "framework/Toast.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"

using namespace sw;

namespace {

// Posts messages to a toast and follows the strip over game time. The first message shows at once
// and later ones wait in the queue, each taking its own time plus a 1.0 s slide-out before the
// next begins. Tests read isShowing, the label text and the animator's "show" flag, and timeline()
// samples these into a list of changes with their start times.
struct ToastTest : fwtest::FrameworkTest {
    Toast* toast = nullptr;
    void SetUp() override {
        FrameworkTest::SetUp();
        sw::SceneObject* o = sw::Template::load("GUIs/TestToast")->instantiate();
        toast = o->getComponent<Toast>();
        fwtest::frames(1);
    }
    std::string shownText() const {
        return toast->messageTransform->getComponent<sw::ui::Label>()->text;
    }
    // The first child stands for the visible parts. The toast's own object stays active even when
    // idle, so it cannot be used for this.
    bool partsShown() const { return toast->gameObject()->child(0)->activeSelf(); }
    // The message on screen at each step of `step` seconds until `seconds` have passed ("" when
    // the strip is idle), collapsed into changes.
    std::vector<std::pair<double, std::string>> timeline(double seconds, double step = 0.05) {
        std::vector<std::pair<double, std::string>> out;
        double start = sw::Time::time();
        while (sw::Time::time() - start < seconds) {
            std::string now = toast->isShowing ? shownText() : "";
            // A sample is kept when its text differs from the last one kept, so two equal messages
            // in a row would appear as a single entry.
            if (out.empty() || out.back().second != now) out.push_back({sw::Time::time() - start, now});
            fwtest::runFor(step);
        }
        return out;
    }
};

TEST_F(ToastTest, StartsIdleWithItsPartsHidden) {
    EXPECT_EQ(Toast::instance.get(), toast);
    EXPECT_FALSE(partsShown());
    EXPECT_TRUE(toast->gameObject()->activeSelf()) << "its own object stays active";
    EXPECT_FALSE(toast->isShowing);
}

TEST_F(ToastTest, TwoMessagesInOneFrameShowOneAfterTheOtherWithTheSlideOutBetween) {
    toast->ShowMessage("first", 1.5f);
    toast->ShowMessage("second", 2.0f);
    EXPECT_TRUE(partsShown());
    EXPECT_TRUE(toast->getComponent<sw::Animator>()->getBool("show"));
    // The two messages take 1.5 + 1.0 + 2.0 + 1.0 = 5.5 s, so 5.6 s also catches the idle strip at
    // the end. A change can be noticed one 0.05 s step late, hence the 0.06 tolerance below.
    auto t = timeline(5.6);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].second, "first");
    EXPECT_EQ(t[1].second, "second");
    EXPECT_NEAR(t[1].first, 1.5 + 1.0, 0.06) << "its time, then the 1.0 s slide-out";
    EXPECT_EQ(t[2].second, "");
    EXPECT_NEAR(t[2].first, 2.5 + 2.0 + 1.0, 0.06);
    EXPECT_FALSE(partsShown());
}

TEST_F(ToastTest, TheSameTextTwiceIsQueuedTwice) {
    toast->ShowMessage("again", 0.5f);
    toast->ShowMessage("again", 0.5f);
    // The first message has already left the queue to be shown, so just the second is waiting.
    EXPECT_EQ(toast->queue.size(), 1u);
    // The first message ends at 0.5 + 1.0 = 1.5 s, so at 1.55 s the second one is up and the queue
    // is empty. It is finished at 3.0 s, before the next check at 3.05 s.
    fwtest::runFor(1.55);
    EXPECT_TRUE(toast->isShowing);
    EXPECT_TRUE(toast->queue.empty());
    fwtest::runFor(1.5);
    EXPECT_FALSE(toast->isShowing);
}

TEST_F(ToastTest, AMessagePostedDuringTheSlideOutWaitsForItsEnd) {
    toast->ShowMessage("one", 0.5f);
    // The slide-out lasts from 0.5 to 1.5 s, so this stops 0.3 s into it, with "show" already off
    // but the old text still in place.
    fwtest::runFor(0.8);  // sliding out
    EXPECT_FALSE(toast->getComponent<sw::Animator>()->getBool("show"));
    toast->ShowMessage("two", 0.5f);
    EXPECT_EQ(shownText(), "one");
    // Reaches 1.55 s, just after the slide-out ends, when the waiting text appears and "show" is
    // set again.
    fwtest::runFor(0.75);
    EXPECT_EQ(shownText(), "two");
    EXPECT_TRUE(toast->getComponent<sw::Animator>()->getBool("show"));
}

TEST_F(ToastTest, TheBackgroundIs30UnitsWiderThanTheTextOneFrameLater) {
    toast->ShowMessage("Opps! Don't have enough apples", 1.5f);
    auto* label = toast->messageTransform->getComponent<sw::ui::Label>();
    float before = toast->backgroundTransform->width();
    EXPECT_EQ(before, 200.0f) << "not measured in the frame the text was set";
    fwtest::frames(1);
    // Guards the next check: with an unmeasured text of width 0, a background of 30 would pass it.
    EXPECT_GT(label->preferredWidth(), 100.0f);
    // A text 400 units wide gives a background of 430, while the height stays at 90.
    EXPECT_FLOAT_EQ(toast->backgroundTransform->width(), label->preferredWidth() + 30.0f);
    EXPECT_FLOAT_EQ(toast->backgroundTransform->height(), 90.0f);
}

}  // namespace
