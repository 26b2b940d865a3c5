// The one seedable random source of the game, with the game's exact ranges.
#pragma once
#include <cstdint>

namespace sw::rnd {

void seed(uint64_t seed);
// An integer from a to b - 1; a when b <= a.
int range(int a, int b);
// A real from a to b, both ends included.
float range(float a, float b);
// A fraction from 0 to 1, both ends included.
float value();
// Raw 64-bit draw (for deriving sub-streams, e.g. visual noise that must not touch play draws).
uint64_t next();
// Tests: raw draws come from `source` instead of the seeded generator; null restores it.
void setSource(uint64_t (*source)());

}  // namespace sw::rnd
