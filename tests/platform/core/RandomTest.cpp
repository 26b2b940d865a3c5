/*
 * Checks the random ranges for integers and floats, both by seeded draws and at chosen raw values.
 * A seed makes a sequence repeat, while setSource puts a function in place of the generator, so
 * that a test can force the lowest and the highest draw. The source is shared by the process, so
 * the fixture takes a replaced one out after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/core/Random.h"

using namespace sw;

namespace {

// A raw source that hands out a chosen value, to reach the ends of the ranges on purpose.
uint64_t g_raw = 0;
// The source is a plain function that takes no arguments, so tests choose its result through the
// global.
uint64_t fixedRaw() { return g_raw; }

struct Random : ::testing::Test {
    void TearDown() override { rnd::setSource(nullptr); }
};

TEST_F(Random, IntegerRangeExcludesItsUpperEnd) {
    struct Case {
        int a, b;
    };
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{7, 8}, Case{-5, -3}}) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        rnd::seed(42);
        std::set<int> seen;
        // With at most four values in a range, 400 draws leave practically no chance of missing
        // one.
        for (int i = 0; i < 400; ++i) {
            int v = rnd::range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        EXPECT_EQ(int(seen.size()), c.b - c.a) << "every value is drawn";
    }
}

TEST_F(Random, IntegerRangeOfNothingGivesItsStart) {
    struct Case {
        int a, b;
    };
    rnd::seed(1);
    for (Case c : {Case{5, 5}, Case{5, 2}, Case{0, 0}, Case{-3, -4}, Case{INT_MAX, INT_MIN}}) EXPECT_EQ(rnd::range(c.a, c.b), c.a);
}

TEST_F(Random, IntegerRangeEndsFromRawDraws) {
    rnd::setSource(fixedRaw);
    g_raw = 0;
    EXPECT_EQ(rnd::range(3, 10), 3);
    // INT_MAX - INT_MIN is 2^32 - 1, which a 32-bit int cannot hold.
    EXPECT_EQ(rnd::range(INT_MIN, INT_MAX), INT_MIN) << "the widest span does not overflow";
    // The span is 10 - 3 = 7: raw 6 gives 3 + 6 = 9, and raw 7 wraps round to 3.
    g_raw = 6;
    EXPECT_EQ(rnd::range(3, 10), 9) << "the last value is b - 1";
    g_raw = 7;
    EXPECT_EQ(rnd::range(3, 10), 3);
}

TEST_F(Random, RealRangeIncludesBothEndsExactly) {
    struct Case {
        float a, b;
    };
    rnd::setSource(fixedRaw);
    // The last two are pairs where a + (b - a) * 1 rounds past b.
    for (Case c : {Case{-20, 20}, Case{8, 15}, Case{-2, 2}, Case{0.3f, 0.31f}, Case{5, -6}, Case{-82.9911575f, 65.9206696f},
                   Case{75.6234894f, -54.0845566f}}) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        // Raw 0 must give a and the largest raw value b, also where a is the greater, as in 5 to
        // -6.
        g_raw = 0;
        EXPECT_EQ(rnd::range(c.a, c.b), c.a);
        g_raw = UINT64_MAX;
        EXPECT_EQ(rnd::range(c.a, c.b), c.b);
    }
    g_raw = 0;
    EXPECT_EQ(rnd::value(), 0.0f);
    g_raw = UINT64_MAX;
    EXPECT_EQ(rnd::value(), 1.0f);
}

TEST_F(Random, RealRangeStaysInsideAndASeedRepeats) {
    rnd::seed(7);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float v = rnd::range(-30.0f, 30.0f);
        ASSERT_GE(v, -30.0f);
        ASSERT_LE(v, 30.0f);
        first.push_back(v);
    }
    rnd::seed(7);
    for (float v : first) ASSERT_EQ(rnd::range(-30.0f, 30.0f), v);
}

}  // namespace
