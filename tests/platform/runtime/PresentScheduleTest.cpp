// When windowed frames present: a period apart, holding the schedule through small delays and
// starting it afresh after a hitch. Time points are made up; nothing here waits.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/PresentSchedule.h"

namespace sw::engine {
namespace {

using Clock = PresentSchedule::Clock;
using std::chrono::microseconds;

TEST(PresentSchedule, PresentsAPeriodApartAndStartsAfreshAfterAHitch) {
    struct Case {
        const char* name;
        std::vector<int> readyUs;    // when each frame's drawing is done
        std::vector<int> presentUs;  // when it is to be shown
    };
    const std::vector<Case> cases = {
        {"the first frame presents at once, the rest a period after the one before",
         {1000, 3000, 16000, 26000}, {1000, 13500, 26000, 38500}},
        {"uneven work still presents evenly", {0, 2000, 20000, 26000, 49000}, {0, 12500, 25000, 37500, 50000}},
        {"a little late: at once, and the next keeps the schedule", {0, 16000, 20000}, {0, 16000, 25000}},
        {"exactly due", {0, 12500, 25000}, {0, 12500, 25000}},
        {"late by more than half a period: afresh from there", {0, 20000, 21000, 40000}, {0, 20000, 32500, 45000}},
        {"a long stall: afresh, no rush of frames", {0, 500000, 501000, 502000}, {0, 500000, 512500, 525000}},
    };
    const Clock::time_point t0{};
    for (const Case& c : cases) {
        ASSERT_EQ(c.readyUs.size(), c.presentUs.size()) << c.name;
        PresentSchedule s;
        for (size_t i = 0; i < c.readyUs.size(); ++i)
            EXPECT_EQ(s.next(t0 + microseconds(c.readyUs[i]), microseconds(12500)), t0 + microseconds(c.presentUs[i]))
                << c.name << ", frame " << i;
    }
}

TEST(PresentSchedule, APeriodChangeTakesEffectAtTheNextFrame) {
    PresentSchedule s;
    const Clock::time_point t0{};
    EXPECT_EQ(s.next(t0, microseconds(12500)), t0);
    EXPECT_EQ(s.next(t0 + microseconds(1000), microseconds(12500)), t0 + microseconds(12500));
    EXPECT_EQ(s.next(t0 + microseconds(14000), microseconds(33333)), t0 + microseconds(45833));
}

}  // namespace
}  // namespace sw::engine
