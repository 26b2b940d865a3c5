/*
 * Checks that a fake clock holds a set time until it is told to move, and that clearing it brings
 * the device's time back. The fake time is shared by the process, so the fixture clears it after
 * each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

using namespace sw;

namespace {

struct FakeClock : ::testing::Test {
    void TearDown() override { clock::clearFake(); }
};

TEST_F(FakeClock, StandsStillAndMovesOnlyWhenTold) {
    const double start = 1700000000.5;  // 2023-11-14 22:13:20.5 UTC
    clock::setFake(start, 3600);
    EXPECT_TRUE(clock::isFake());
    EXPECT_EQ(clock::nowUtc(), start);
    EXPECT_EQ(clock::nowUtc(), start);
    EXPECT_EQ(clock::utcOffsetSeconds(), 3600);
    EXPECT_EQ(clock::nowLocal(), start + 3600);
    // 300 minutes, the gift period.
    clock::advance(300 * 60);
    EXPECT_EQ(clock::nowUtc(), start + 18000);
    clock::setFakeOffset(-5 * 3600);
    // The offset of -18000 s cancels the 18000 s advanced, so local time equals start.
    EXPECT_EQ(clock::nowLocal(), start + 18000 - 18000);
    clock::advance(-60);
    EXPECT_EQ(clock::nowUtc(), start + 17940) << "a clock set back is seen as such";
}

TEST_F(FakeClock, ClearingReturnsToTheDeviceClock) {
    clock::setFake(10, 0);
    clock::clearFake();
    EXPECT_FALSE(clock::isFake());
    // Any real clock is far past 1970 and its offset is within a day.
    EXPECT_GT(clock::nowUtc(), 1.6e9);
    EXPECT_LE(std::abs(clock::utcOffsetSeconds()), 14 * 3600);
    // The clock is read twice here, so the difference may be off by the time between the reads.
    EXPECT_NEAR(clock::nowLocal() - clock::nowUtc(), clock::utcOffsetSeconds(), 1.0);
}

}  // namespace
