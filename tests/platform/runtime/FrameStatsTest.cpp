// The frame timing figures of --stats: quantiles from the histograms, budget and hitch counts.
#include <gtest/gtest.h>

#include "platform/runtime/FrameStats.h"

namespace sw::engine {
namespace {

TEST(FrameStats, QuantilesBudgetAndHitchesOfAWindowRun) {
    detail::resetStats(12.5, true);
    // 98 ordinary frames, one slow one and one far over the histogram's range.
    for (int i = 0; i < 98; ++i) detail::recordFrame(2.0 + 0.01 * i, 12.5);
    detail::recordFrame(20.0, 25.0);
    detail::recordFrame(400.0, 410.0);
    const FrameStats s = frameStats();
    EXPECT_EQ(s.frames, 100);
    EXPECT_NEAR(s.workP50, 2.5, 0.02);
    EXPECT_NEAR(s.workP99, 20.0, 0.02);
    EXPECT_DOUBLE_EQ(s.workMax, 400.0);
    EXPECT_EQ(s.overBudget, 2);
    EXPECT_NEAR(s.gapP50, 12.5, 0.02);
    EXPECT_NEAR(s.gapP99, 25.0, 0.02);
    EXPECT_DOUBLE_EQ(s.gapMax, 410.0);
    EXPECT_EQ(s.lateGaps, 2);
    EXPECT_NE(formatStats(s).find("present gap p50 12.5"), std::string::npos) << formatStats(s);
}

// Work over 8 ms counts as a spike except at a scene's start, where objects are built.
TEST(FrameStats, SpikesLeaveOutSceneStarts) {
    struct Frame {
        double workMs;
        bool sceneStart;
    };
    const Frame frames[] = {{30.0, true}, {9.0, true}, {2.0, false}, {8.0, false}, {8.5, false}, {12.0, false}, {40.0, true}};
    detail::resetStats(12.5, false);
    for (const Frame& f : frames) detail::recordFrame(f.workMs, 0.0, 12.5, f.sceneStart);
    const FrameStats s = frameStats();
    EXPECT_EQ(s.spikes, 2) << "8.5 and 12 ms; 8 ms is not over";
    EXPECT_EQ(s.overBudget, 2);
    EXPECT_NE(formatStats(s).find("over 8 ms outside scene starts 2"), std::string::npos) << formatStats(s);
}

TEST(FrameStats, HeadlessRunsHaveNoPresentGaps) {
    detail::resetStats(12.5, false);
    detail::recordFrame(1.0, 0.0);
    const FrameStats s = frameStats();
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(s.gapMax, 0.0);
    EXPECT_EQ(formatStats(s).find("present gap"), std::string::npos);
    detail::resetStats(12.5, false);
    EXPECT_EQ(frameStats().frames, 0);
    EXPECT_EQ(frameStats().workP99, 0.0);
}

}  // namespace
}  // namespace sw::engine
