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

// The shortest shift (grid steps, 8 and up) under which the turning `vel` (n - 1 steps; `speedSum`
// its running sums of |vel|, n of them) repeats within the allowance, and is seen at least once
// more; 0 when none does.
int shortestRepeat(const float* vel, const double* speedSum, int n);

}  // namespace sw::turns
