// Foresees a target's turning where its rhythm never repeats exactly. In a window frames come
// unevenly and each rotation step starts up to a frame late, so no shift of the past matches the
// present closely; but the past still holds moments that look like now. The lookup finds them
// (the last half second of turning matched against every earlier stretch), keeps those whose
// likeness holds furthest back (so a step that merely resembles the present one is dropped once
// the steps before it differ), and reads what followed each.
#pragma once
#include <vector>

namespace sw {

struct TurnSample {
    double t;
    float angle;  // unwrapped degrees
    // Seconds the angle is older than `t`: it was turned in the frame before the one that read it.
    float late = 0;
};

class TurnLookup {
public:
    // Finds the look-alikes of the last moment of `history` (oldest first) that were followed by
    // at least `ahead` seconds more; false when there is none.
    bool look(const std::vector<TurnSample>& history, float ahead);
    // Appends the angle `ahead` seconds after the last sample by each look-alike, also read
    // `spread` seconds early and late (a step of the future may start that much off).
    // With `closestOnly`, by the closest look-alike alone.
    void foresee(float ahead, float spread, std::vector<float>& angles, bool closestOnly = false) const;
    // The angle `ahead` seconds on by the closest look-alike (alike furthest back).
    float closest(float ahead) const;
    int lookAlikes() const { return int(matches_.size()); }

    // Seconds between the points the lookup compares.
    static constexpr float kStep = 1.0f / 120.0f;

private:
    // The angle `back` grid steps before the last sample (fractional, clamped to the grid).
    float at(float back) const;
    float read(int shift, float ahead) const;
    // Steps back from now over which a look-alike's likeness holds; `broke` when it failed before
    // the history or the limit ran out.
    int holds(int shift, bool& broke) const;
    bool alike(int from, int shift, float& cost) const;
    // Mean mismatch of velocities per step over the last 2 s.
    float mismatch(int shift) const;

    std::vector<float> back_;  // the history on an even grid, from the last sample backwards
    std::vector<float> vel_;   // back_[i] - back_[i + 1]
    struct Match {
        int shift;
        float cost;
        int holds;
        bool broke;
    };
    std::vector<Match> found_;
    std::vector<int> matches_;  // shifts kept, closest first
};

}  // namespace sw
