// The bot's quick searches answer exactly as the plain searches they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gameplay/TurnSearch.h"

using namespace sw;

namespace {

uint64_t next(uint64_t& s) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 33;
}
double unit(uint64_t& s) { return double(next(s)) / double(1ull << 31); }

std::vector<TurnSample> samples(const std::vector<double>& gaps, double t0) {
    std::vector<TurnSample> h;
    double t = t0;
    for (double g : gaps) {
        t += g;
        h.push_back({t, float(t * 10), 0});
    }
    return h;
}

TEST(TurnSearch, FirstFromIsTheFirstSampleAtOrAfterAMoment) {
    uint64_t s = 7;
    std::vector<double> even(960, 1.0 / 80), uneven, stalled(400, 1.0 / 60);
    for (int i = 0; i < 700; ++i) uneven.push_back(0.005 + 0.04 * unit(s));
    // A long stall in the middle puts most moments far from where even spacing would.
    stalled[200] = 3.0;
    const struct {
        const char* name;
        std::vector<TurnSample> history;
    } cases[] = {
        {"even frames", samples(even, 2.5)},
        {"uneven frames", samples(uneven, 0)},
        {"a stall", samples(stalled, 100)},
        {"one sample", samples({0.5}, 0)},
        {"two samples", samples({0.5, 0.25}, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& h = c.history;
        std::vector<double> moments = {h.front().t - 1, h.back().t + 1};
        for (size_t i = 0; i < h.size(); ++i) {
            moments.push_back(h[i].t);
            moments.push_back(std::nextafter(h[i].t, -1e9));
            moments.push_back(std::nextafter(h[i].t, 1e9));
            if (i + 1 < h.size()) moments.push_back(h[i].t + (h[i + 1].t - h[i].t) * unit(s));
        }
        for (double t : moments) {
            const size_t want = size_t(std::lower_bound(h.begin(), h.end(), t,
                                                        [](const TurnSample& x, double v) { return x.t < v; }) -
                                       h.begin());
            ASSERT_EQ(turns::firstFrom(h, t), want) << "at " << t;
        }
    }
    EXPECT_EQ(turns::firstFrom({}, 1.0), 0u);
}

// The search as first written: every shift's whole mismatch, summed in order.
int plainRepeat(const std::vector<float>& vel) {
    const int n = int(vel.size()) + 1;
    for (int p = 8; p <= (n - 21) / 2; ++p) {
        double diff = 0, mag = 0;
        for (int j = p; j < n - 1; ++j) diff += std::abs(vel[size_t(j)] - vel[size_t(j - p)]);
        for (int j = p; j < n - 1; ++j) mag += std::abs(vel[size_t(j)]);
        if (diff <= 0.03 * mag + 0.002 * (n - 1 - p)) return p;
    }
    return 0;
}

std::vector<double> speedSums(const std::vector<float>& vel) {
    std::vector<double> sums(vel.size() + 1, 0.0);
    for (size_t j = 0; j < vel.size(); ++j) sums[j + 1] = sums[j] + std::abs(vel[j]);
    return sums;
}

int quickRepeat(const std::vector<float>& vel) {
    const std::vector<double> sums = speedSums(vel);
    return turns::RepeatSearch().shortest(vel.data(), sums.data(), int(sums.size()), 0);
}

// Turning per 1/80 s step of a rhythm that turns eased over `turn` steps by `deg`, then rests.
std::vector<float> rhythm(int steps, int turn, float deg, int rest, uint64_t noiseSeed = 0, float noise = 0) {
    std::vector<float> vel;
    std::vector<float> angle(size_t(steps) + 1);
    const int period = turn + rest;
    float base = 0;
    for (int i = 0; i <= steps; ++i) {
        const int k = i % period;
        if (k == 0 && i > 0) base += deg;
        const float u = std::min(1.0f, float(k) / float(turn));
        angle[size_t(i)] = base + deg * u * u * (3 - 2 * u);
    }
    for (int i = 0; i < steps; ++i) {
        float v = angle[size_t(i) + 1] - angle[size_t(i)];
        if (noise > 0) v += noise * float(unit(noiseSeed) - 0.5);
        vel.push_back(v);
    }
    return vel;
}

TEST(TurnSearch, ShortestRepeatIsThePlainSearchsAnswer) {
    uint64_t s = 11;
    std::vector<float> wander;
    for (int i = 0; i < 900; ++i) wander.push_back(float(6 * unit(s) - 3));
    const struct {
        const char* name;
        std::vector<float> vel;
        int expected;
    } cases[] = {
        {"a steady turn", std::vector<float>(1000, 2.5f), 8},
        {"turn and rest", rhythm(1000, 72, 160, 28), 100},
        {"turn and rest, read a little off", rhythm(1000, 50, -95, 37, 5, 0.05f), 87},
        {"a rhythm seen once only", rhythm(300, 150, 120, 60), 0},
        {"no rhythm", wander, 0},
        {"too short to judge", rhythm(40, 10, 30, 5), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int plain = plainRepeat(c.vel);
        EXPECT_EQ(plain, c.expected);
        EXPECT_EQ(quickRepeat(c.vel), plain);
    }
}

TEST(TurnSearch, AShiftThatRepeatsByAHairIsStillFound) {
    // One step of a repeating rhythm pushed off by `d`: the largest push under which the plain
    // search still finds the rhythm leaves its mismatch at the allowance to within rounding.
    const std::vector<float> clean = rhythm(1040, 60, 150, 20);
    auto pushed = [&](double d) {
        std::vector<float> v = clean;
        v[90] += float(d);
        return v;
    };
    ASSERT_EQ(plainRepeat(pushed(0)), 80);
    double lo = 0, hi = 400;
    ASSERT_NE(plainRepeat(pushed(hi)), 80);
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (plainRepeat(pushed(mid)) == 80 ? lo : hi) = mid;
    }
    for (double d : {lo, hi, lo * 0.999, hi * 1.001}) {
        SCOPED_TRACE(d);
        const std::vector<float> v = pushed(d);
        EXPECT_EQ(quickRepeat(v), plainRepeat(v));
    }
    EXPECT_EQ(quickRepeat(pushed(lo)), 80);
}

// One search kept over turnings watched as the bot watches them: a few steps more each time, the
// newest step at times read far off and read right at the next search, now and then the oldest part
// forgotten, and then another turning altogether. Every answer is the plain search's over the
// turning as it stands.
TEST(TurnSearch, AKeptSearchAnswersAsAFreshOneAsTheTurningGrows) {
    const struct {
        const char* name;
        std::vector<float> first, then;
        int grow;
    } cases[] = {
        {"turn and rest", rhythm(700, 72, 160, 28), rhythm(700, 50, -95, 37, 5, 0.05f), 10},
        {"a steady turn, then a rhythm", std::vector<float>(400, 2.5f), rhythm(600, 30, 120, 15), 7},
        {"a rhythm that changes half way", [] {
             std::vector<float> v = rhythm(350, 40, 90, 20);
             const std::vector<float> w = rhythm(350, 30, -120, 45);
             v.insert(v.end(), w.begin(), w.end());
             return v;
         }(), rhythm(500, 60, 150, 20), 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        turns::RepeatSearch kept(int(std::max(c.first.size(), c.then.size())));
        int found = 0, same = 0;
        uint64_t s = 3;
        for (const std::vector<float>* turning : {&c.first, &c.then}) {
            same = 0;
            for (size_t from = 0, steps = 60; from + steps <= turning->size(); steps += size_t(c.grow)) {
                std::vector<float> seen(turning->begin() + std::ptrdiff_t(from),
                                        turning->begin() + std::ptrdiff_t(from + steps));
                if (unit(s) < 0.5) seen.back() += 100.0f;
                const std::vector<double> sums = speedSums(seen);
                const int n = int(sums.size());
                const int answer = kept.shortest(seen.data(), sums.data(), n, same);
                ASSERT_EQ(answer, plainRepeat(seen)) << steps << " steps from " << from;
                found += answer > 0;
                same = n - 2;
                if (unit(s) < 0.1) {
                    from += 37;
                    steps -= std::min(steps - 60, size_t(37));
                    same = 0;
                }
            }
        }
        EXPECT_GT(found, 0);
    }
}

}  // namespace
