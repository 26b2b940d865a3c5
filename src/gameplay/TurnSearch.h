// The smart bot's two searches over what it saw of a target's turning, made cheap enough to run
// every frame: the sample a moment falls before, and the shortest shift under which the turning
// repeats. Both give exactly the answer of the plain search they replace, so the bot's every
// decision stays as it was.
#pragma once
#include <cstddef>
#include <vector>

#include "gameplay/TurnLookup.h"

namespace sw::turns {

// The first sample at or after `t` (as std::lower_bound by time); `history.size()` when none.
// Samples come about evenly, so the search starts where an even spacing puts `t`.
size_t firstFrom(const std::vector<TurnSample>& history, double t);

// The shortest shift (grid steps, 8 and up) under which a turning repeats within the allowance,
// and is seen at least once more, for a turning that grows at its end between searches. Each
// shift keeps its mismatch summed in order so far, so a search after a few more steps adds only
// what the kept sum cannot yet decide, and a shift the kept sum already rules out costs one
// comparison.
class RepeatSearch {
public:
    // Room for turnings of up to `steps` steps, so no search grows the kept sums.
    explicit RepeatSearch(int steps = 0);
    // The shift for the turning `vel` (n - 1 steps; `speedSum` its running sums of |vel|, n of
    // them), 0 when none repeats. The steps before `same` are those of the last search (0: all
    // are new).
    int shortest(const float* vel, const double* speedSum, int n, int same);

private:
    std::vector<double> sum_;  // per shift: its mismatch summed from the shift up to end_
    std::vector<int> end_;
};

}  // namespace sw::turns
