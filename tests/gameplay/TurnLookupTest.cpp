// The bot's lookup foresees rhythms whose steps each start a little late, read at uneven frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gameplay/TurnLookup.h"

using namespace sw;

namespace {

// One step of a rhythm. The angle is relative to where the step before it ended, and eased chooses
// a smooth start and stop over constant speed.
struct Step {
    float time;  // seconds
    float z;     // degrees
    bool eased;
};

// A rhythm played as the game plays it in a window: each step starts up to `late` seconds after
// the previous one ended.
struct Played {
    // The two lists run in parallel, one entry for each step played, with starts in rising order.
    std::vector<double> starts;
    std::vector<Step> steps;

    Played(const std::vector<Step>& rhythm, float late, double seconds) {
        uint64_t s = 99;
        double t = 0;
        for (size_t i = 0; t < seconds; ++i) {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // The shift leaves 24 bits, so the quotient lies from 0 up to just below 1. Delays add
            // up: with 2.1 s steps and 0.025 s of lateness, the second step starts somewhere
            // between 2.1 and 2.15 s.
            t += late * float(s >> 40) / float(1ull << 24);
            starts.push_back(t);
            steps.push_back(rhythm[i % rhythm.size()]);
            t += steps.back().time;
        }
    }
    // Adds up every step begun before t. Finished steps count whole because u stops at 1, and the
    // sum is not wrapped at 360. Halfway through an eased 160 degree step u is 0.5, which gives
    // 0.5 * 0.5 * 2 = 0.5 of it, or 80 degrees.
    float angle(double t) const {
        float a = 0;
        for (size_t i = 0; i < starts.size() && starts[i] < t; ++i) {
            const float u = float(std::min(1.0, (t - starts[i]) / steps[i].time));
            a += steps[i].z * (steps[i].eased ? u * u * (3 - 2 * u) : u);
        }
        return a;
    }
};

TEST(TurnLookup, ForeseesRhythmsWhoseStepsStartLateAtUnevenFrames) {
    const struct {
        const char* name;
        std::vector<Step> rhythm;
    } cases[] = {
        {"a steady turn", {{2.1f, 150, false}}},
        {"there and partly back, eased", {{1.0f, 160, true}, {0.6f, -95, true}}},
        {"a turn and a pause", {{0.9f, 160, true}, {0.35f, 0, false}}},
        {"two alike steps, then a different one", {{0.8f, 140, false}, {0.8f, 140, false}, {0.5f, -110, true}}},
    };
    constexpr float kAhead = 0.25f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The motion is laid out for 20 s while the loop ends soon after 16, so the truth a
        // quarter second ahead is always within it.
        const Played motion(c.rhythm, 0.025f, 20);
        std::vector<TurnSample> history;
        uint64_t s = 7;
        double t = 0;
        int checked = 0, missed = 0;
        float worst = 0;
        TurnLookup lookup;
        std::vector<float> band;
        while (t < 16) {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            const float dt = 0.01f + 0.025f * float(s >> 40) / float(1ull << 24);
            t += dt;
            // Read a frame after it was turned, as the bot reads it.
            history.push_back({t, motion.angle(t - dt), dt});
            // The first seven seconds only fill the history. After that one sample in seven is
            // checked.
            if (t < 7 || history.size() % 7) continue;
            ASSERT_TRUE(lookup.look(history, kAhead)) << "at " << t;
            // The newest sample shows the angle at t - dt, so the look ahead is counted from there
            // and not from t.
            const float truth = motion.angle(t - dt + kAhead);
            worst = std::max(worst, std::abs(lookup.closest(kAhead) - truth));
            band.clear();
            // 0.035 s is the longest frame this loop can draw, 0.01 + 0.025.
            lookup.foresee(kAhead, 0.035f, band);
            const auto [lo, hi] = std::minmax_element(band.begin(), band.end());
            missed += truth < *lo - 1.0f || truth > *hi + 1.0f;
            ++checked;
        }
        // Guards against a loop that checked hardly anything and so passed for nothing.
        EXPECT_GT(checked, 30);
        EXPECT_LT(worst, 6.0f) << "the closest look-alike";
        EXPECT_EQ(missed, 0) << "what followed the look-alikes, a frame early or late, holds what comes";
    }
}

TEST(TurnLookup, FindsNothingInTooShortAHistory) {
    TurnLookup lookup;
    std::vector<TurnSample> history;
    // Forty samples at 60 a second span only 0.65 s.
    for (int i = 0; i < 40; ++i) history.push_back({i / 60.0, float(i), 1 / 60.0f});
    EXPECT_FALSE(lookup.look(history, 0.25f));
    EXPECT_FALSE(lookup.look({}, 0.25f));
}

}  // namespace
