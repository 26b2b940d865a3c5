#include "gameplay/TurnSearch.h"

#include <algorithm>
#include <cmath>

namespace sw::turns {

size_t firstFrom(const std::vector<TurnSample>& history, double t) {
    const size_t n = history.size();
    if (n == 0 || !(t > history.front().t)) return 0;
    if (!(history.back().t >= t)) return n;
    // Here front < t <= back, so the answer lies in 1..n-1 and each walk below stays inside.
    const double span = history.back().t - history.front().t;
    size_t i = size_t((t - history.front().t) / span * double(n - 1));
    i = std::clamp<size_t>(i, 1, n - 1);
    for (int k = 0; k < 8; ++k) {
        if (history[i].t < t) ++i;
        else if (history[i - 1].t >= t) --i;
        else return i;
    }
    // Frames came far from evenly: halve the rest.
    return size_t(std::lower_bound(history.begin(), history.end(), t,
                                   [](const TurnSample& s, double v) { return s.t < v; }) -
                  history.begin());
}

namespace {

// Whether the mismatch of `shift` surely passes `bound`, from a quick sum of its first stretches
// in eight lanes of floats. Summed in order in doubles, as the exact test sums, the same terms
// come out no lower than the lanes' total over the margin: over at most kQuickTerms terms the
// lanes' rounding stays below a hundredth of it.
constexpr int kQuickTerms = 16384;
bool surelyOver(const float* vel, int shift, int n, double bound) {
    constexpr int kLanes = 8, kBlock = 32;
    if (n > kQuickTerms) return false;
    const double over = bound * (1 + 1e-3) + 1e-30;
    float lane[kLanes] = {};
    for (int j = shift; j + kBlock <= n - 1;) {
        for (int b = 0; b < kBlock; b += kLanes, j += kLanes)
            for (int k = 0; k < kLanes; ++k) lane[k] += std::abs(vel[j + k] - vel[j + k - shift]);
        double sum = 0;
        for (float s : lane) sum += s;
        if (sum > over) return true;
    }
    return false;
}

}  // namespace

int shortestRepeat(const float* vel, const double* speedSum, int n) {
    const double total = speedSum[n - 1];
    for (int p = 8; p <= (n - 21) / 2; ++p) {
        // The test sums in order from the shift on; a shift is dropped as soon as its mismatch
        // alone passes a bound the allowance cannot reach (the turning summed another way, plus
        // far more than its rounding), so only near matches pay for the whole sum.
        const double bound = 0.03 * (total - speedSum[p] + 1e-9 * (total + 1)) + 0.002 * (n - 1 - p) + 1e-9;
        if (surelyOver(vel, p, n, bound)) continue;
        double diff = 0;
        int j = p;
        for (; j < n - 1; ++j) {
            diff += std::abs(vel[j] - vel[j - p]);
            if ((j & 15) == 0 && diff > bound) break;
        }
        if (j < n - 1 || diff > bound) continue;
        double mag = 0;
        for (j = p; j < n - 1; ++j) mag += std::abs(vel[j]);
        if (diff <= 0.03 * mag + 0.002 * (n - 1 - p)) return p;
    }
    return 0;
}

}  // namespace sw::turns
