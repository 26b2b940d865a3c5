/*
 * Sorts frame times into two fixed histograms, one for work and one for the gaps between presents,
 * and derives percentiles from them only when asked. A run begins with resetStats, recordFrame
 * then adds one frame at a time, and frameStats builds a snapshot that formatStats turns into
 * text. All of it shares file-level state without locks, so recording and reading belong on one
 * thread.
 */
#include "platform/runtime/FrameStats.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sw::engine {
namespace {

// Buckets of 10 microseconds up to 200 ms; the last bucket holds everything longer.
constexpr double kBucketMs = 0.01;
constexpr size_t kBuckets = 20000;

struct Histogram {
    std::array<uint32_t, kBuckets> counts{};
    int64_t n = 0;
    double max = 0;
    void clear() {
        counts.fill(0);
        n = 0;
        max = 0;
    }
    void add(double ms) {
        // 12.345 ms lands in bucket 1234. A negative time counts as 0, and 500 ms, which would be
        // bucket 50000, is capped to the last one, 19999.
        const size_t b = std::min(kBuckets - 1, size_t(std::max(0.0, ms) / kBucketMs));
        ++counts[b];
        ++n;
        max = std::max(max, ms);
    }
    // The upper edge of the bucket holding the q-th quantile (never above the maximum).
    double quantile(double q) const {
        if (n == 0) return 0;
        // Rounds up to a whole rank of at least 1: for q 0.99 and 150 frames, 148.5 becomes 149.
        // Adding slightly less than 1 keeps an exact product as it is, so the median of 4 frames
        // is rank 2, not 3.
        const int64_t rank = std::max<int64_t>(1, int64_t(q * double(n) + 0.999999));
        int64_t seen = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            seen += counts[b];
            // The last bucket has no upper edge, so the true maximum stands in for it. Elsewhere
            // the cap matters when few samples exist: a single 12.345 ms frame reports 12.345, not
            // its bucket's edge of 12.35.
            if (seen >= rank) return b + 1 == kBuckets ? max : std::min(max, double(b + 1) * kBucketMs);
        }
        return max;
    }
};

Histogram g_work, g_gap;
FrameStats g_base;
int64_t g_overBudget = 0, g_late = 0, g_spikes = 0;

}  // namespace

void detail::resetStats(double budgetMs, bool windowed) {
    g_work.clear();
    g_gap.clear();
    g_base = {};
    g_base.budgetMs = budgetMs;
    g_base.windowed = windowed;
    g_overBudget = g_late = g_spikes = 0;
}

void detail::recordFrame(double workMs, double gapMs, double budgetMs, bool sceneStart) {
    // Set before the comparisons below, so a frame is judged against its own budget when the
    // target rate changes mid-run.
    if (budgetMs > 0) g_base.budgetMs = budgetMs;
    g_work.add(workMs);
    if (workMs > g_base.budgetMs) ++g_overBudget;
    if (workMs > kSpikeMs && !sceneStart) ++g_spikes;
    if (gapMs > 0) {
        g_gap.add(gapMs);
        // With a 12.5 ms budget, a gap counts as late above 18.75 ms.
        if (gapMs > 1.5 * g_base.budgetMs) ++g_late;
    }
}

FrameStats frameStats() {
    FrameStats s = g_base;
    s.frames = g_work.n;
    s.workP50 = g_work.quantile(0.5);
    s.workP99 = g_work.quantile(0.99);
    s.workMax = g_work.max;
    s.overBudget = g_overBudget;
    s.spikes = g_spikes;
    s.gapP50 = g_gap.quantile(0.5);
    s.gapP99 = g_gap.quantile(0.99);
    s.gapMax = g_gap.max;
    s.lateGaps = g_late;
    return s;
}

std::string formatStats(const FrameStats& s) {
    char buf[320];
    int n = std::snprintf(buf, sizeof buf,
                          "frames %lld, budget %.2f ms; work p50 %.2f ms, p99 %.2f ms, max %.2f ms, over budget %lld, "
                          "over %.0f ms outside scene starts %lld",
                          (long long)s.frames, s.budgetMs, s.workP50, s.workP99, s.workMax, (long long)s.overBudget,
                          kSpikeMs, (long long)s.spikes);
    // snprintf returns the length it wanted, not what it wrote, and a negative value on error.
    // Both must be ruled out before buf + n is used as the place to append.
    if (s.windowed && n > 0 && size_t(n) < sizeof buf)
        std::snprintf(buf + n, sizeof buf - size_t(n),
                      "; present gap p50 %.2f ms, p99 %.2f ms, max %.2f ms, over 1.5 budgets %lld", s.gapP50,
                      s.gapP99, s.gapMax, (long long)s.lateGaps);
    return buf;
}

}  // namespace sw::engine
