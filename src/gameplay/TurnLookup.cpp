#include "gameplay/TurnLookup.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
// Half a second of turning is compared; a stretch matches while its velocities differ by at most
// a fifth of its own turning (a step starting a frame off costs a few hundredths), plus a little
// for the interpolation.
constexpr int kWindow = 60;
constexpr float kMismatch = 0.2f;
constexpr float kNoise = 0.02f;
// At most one look-alike per quarter second of shift: a steady turn matches at every shift.
constexpr int kChunk = 30;
// A steady turn matches the present at many shifts of a chunk: the best is the one alike over
// the last 2 s, where the steps before show where the present step began.
constexpr int kLong = 240;
constexpr size_t kMostFound = 64;
// How far back (4 s) a look-alike's likeness is followed.
constexpr int kHoldLimit = 480;
constexpr int kSlack = 15;
}  // namespace

bool TurnLookup::look(const std::vector<TurnSample>& history, float ahead) {
    back_.clear();
    vel_.clear();
    found_.clear();
    matches_.clear();
    if (history.size() < 3) return false;
    // Each angle at the moment it was turned: with uneven frames, the moment it was read is off
    // by a varying amount.
    auto when = [](const TurnSample& s) { return s.t - double(s.late); };
    const double last = when(history.back());
    const int n = int((last - when(history.front())) / kStep) + 1;
    if (n < 3) return false;
    back_.resize(size_t(n));
    size_t k = history.size() - 1;
    for (int i = 0; i < n; ++i) {
        const double t = last - i * double(kStep);
        while (k > 0 && when(history[k - 1]) > t) --k;
        if (k == 0) {
            back_[size_t(i)] = history[0].angle;
            continue;
        }
        const TurnSample& lo = history[k - 1];
        const TurnSample& hi = history[k];
        const double f = when(hi) > when(lo) ? (t - when(lo)) / (when(hi) - when(lo)) : 1.0;
        back_[size_t(i)] = float(lo.angle + (hi.angle - lo.angle) * f);
    }
    vel_.resize(size_t(n - 1));
    for (int i = 0; i + 1 < n; ++i) vel_[size_t(i)] = back_[size_t(i)] - back_[size_t(i) + 1];

    // What followed a look-alike must be known `ahead` (and a frame's spread) on.
    const int minShift = int(std::ceil((ahead + 0.05f) / kStep)) + 1;
    const int maxShift = n - 1 - kWindow;
    Match best{-1, 0, 0, false};
    int chunkStart = 0;
    for (int s = minShift; s < maxShift && found_.size() < kMostFound; ++s) {
        float cost = 0;
        if (alike(0, s, cost)) cost = mismatch(s);
        else {
            if (best.shift >= 0) found_.push_back(best);
            best.shift = -1;
            continue;
        }
        if (best.shift < 0 || s - chunkStart >= kChunk) {
            if (best.shift >= 0) found_.push_back(best);
            best = {s, cost, 0, false};
            chunkStart = s;
        } else if (cost < best.cost) {
            best = {s, cost, 0, false};
        }
    }
    if (best.shift >= 0 && found_.size() < kMostFound) found_.push_back(best);
    if (found_.empty()) return false;

    int longest = 0;
    for (Match& m : found_) {
        m.holds = holds(m.shift, m.broke);
        longest = std::max(longest, m.holds);
    }
    // The closest is the one alike furthest back.
    std::sort(found_.begin(), found_.end(),
              [](const Match& a, const Match& b) { return a.holds != b.holds ? a.holds > b.holds : a.cost < b.cost; });
    // One whose likeness broke well short of another's is a look-alike of the present step only;
    // one that ran out of history first is kept.
    for (const Match& m : found_)
        if (!m.broke || m.holds >= longest - kSlack) matches_.push_back(m.shift);
    return !matches_.empty();
}

bool TurnLookup::alike(int from, int shift, float& cost) const {
    float mag = 0;
    for (int i = from; i < from + kWindow; ++i) mag += std::abs(vel_[size_t(i)]);
    const float allowed = kMismatch * mag + kNoise * kWindow;
    float diff = 0;
    for (int i = from; i < from + kWindow; ++i) {
        diff += std::abs(vel_[size_t(i)] - vel_[size_t(i + shift)]);
        if (diff > allowed) return false;
    }
    cost = diff;
    return true;
}

float TurnLookup::mismatch(int shift) const {
    const int n = std::min(kLong, int(vel_.size()) - shift);
    float diff = 0;
    for (int i = 0; i < n; ++i) diff += std::abs(vel_[size_t(i)] - vel_[size_t(i + shift)]);
    return n > 0 ? diff / float(n) : 0.0f;
}

int TurnLookup::holds(int shift, bool& broke) const {
    // The likeness of all the turning from now back: a look-alike that only resembles the
    // present step fails soon after the step before it, while the true repeat drifts off slowly
    // (by the lateness of each step).
    broke = false;
    const int last = std::min(kHoldLimit, int(vel_.size()) - shift);
    float diff = 0, mag = 0;
    int i = 0;
    for (; i < last; ++i) {
        diff += std::abs(vel_[size_t(i)] - vel_[size_t(i + shift)]);
        mag += std::abs(vel_[size_t(i)]);
        if (i >= kWindow && diff > kMismatch * mag + kNoise * float(i + 1)) {
            broke = true;
            break;
        }
    }
    return i;
}

float TurnLookup::at(float back) const {
    const float top = float(back_.size() - 1);
    back = std::clamp(back, 0.0f, top);
    const int i = std::min(int(back), int(back_.size()) - 2);
    if (i < 0) return back_.empty() ? 0.0f : back_[0];
    const float f = back - float(i);
    return back_[size_t(i)] + (back_[size_t(i) + 1] - back_[size_t(i)]) * f;
}

float TurnLookup::read(int shift, float ahead) const {
    return back_[0] + at(float(shift) - ahead / kStep) - back_[size_t(shift)];
}

float TurnLookup::closest(float ahead) const { return matches_.empty() ? back_[0] : read(matches_[0], ahead); }

void TurnLookup::foresee(float ahead, float spread, std::vector<float>& angles, bool closestOnly) const {
    // Turning now, degrees per second: a step of the future that starts late by `spread` lets
    // the present one run on that much longer, and one that starts early cuts it short.
    const float now = back_.size() > 3 ? (back_[0] - back_[3]) / (3 * kStep) : 0.0f;
    for (int shift : matches_) {
        angles.push_back(read(shift, ahead));
        angles.push_back(read(shift, std::max(0.0f, ahead - spread)) + now * std::min(spread, ahead));
        angles.push_back(read(shift, ahead + spread) - now * spread);
        if (closestOnly) break;
    }
}

}  // namespace sw

