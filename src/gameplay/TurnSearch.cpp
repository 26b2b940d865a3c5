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
int lastShift(int n) { return (n - 21) / 2; }
// Far above the allowance (the turning summed another way, plus far more than its rounding), so
// a mismatch past it rules the shift out before its whole sum.
double boundOf(const double* speedSum, int n, int p) {
    const double total = speedSum[n - 1];
    return 0.03 * (total - speedSum[p] + 1e-9 * (total + 1)) + 0.002 * (n - 1 - p) + 1e-9;
}
}  // namespace

RepeatSearch::RepeatSearch(int steps) {
    const size_t shifts = size_t(std::max(0, lastShift(steps + 1)) + 1);
    sum_.reserve(shifts);
    end_.reserve(shifts);
}

int RepeatSearch::shortest(const float* vel, const double* speedSum, int n, int same) {
    // The last step may be worked out again at the next search: kept sums stop before it.
    const int keep = n - 2;
    same = std::min(same, keep);
    // A kept sum over a step that changed starts again.
    for (size_t p = 0; p < end_.size(); ++p)
        if (end_[p] > same) {
            end_[p] = int(p);
            sum_[p] = 0;
        }
    const int last = lastShift(n);
    if (last < 8) return 0;
    while (end_.size() <= size_t(last)) {
        end_.push_back(int(end_.size()));
        sum_.push_back(0);
    }
    for (int p = 8; p <= last; ++p) {
        const double bound = boundOf(speedSum, n, p);
        double& kept = sum_[size_t(p)];
        if (kept > bound) continue;
        // Summed in order on from where the kept sum stopped: the whole sum is the plain one.
        int j = end_[size_t(p)];
        bool over = false;
        for (; j < keep; ++j) {
            kept += std::abs(vel[j] - vel[j - p]);
            if ((j & 15) == 0 && kept > bound) {
                over = true;
                ++j;
                break;
            }
        }
        end_[size_t(p)] = j;
        if (over) continue;
        double diff = kept;
        for (; j < n - 1; ++j) diff += std::abs(vel[j] - vel[j - p]);
        if (diff > bound) continue;
        double mag = 0;
        for (j = p; j < n - 1; ++j) mag += std::abs(vel[j]);
        if (diff <= 0.03 * mag + 0.002 * (n - 1 - p)) return p;
    }
    return 0;
}

}  // namespace sw::turns
