#include "platform/core/Random.h"

#include <cmath>
#include <random>

namespace sw::rnd {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(1);
    return e;
}
uint64_t (*g_source)() = nullptr;
}  // namespace

void seed(uint64_t s) { engine().seed(s); }

uint64_t next() { return g_source ? g_source() : engine()(); }

void setSource(uint64_t (*source)()) { g_source = source; }

int range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = next(); while (x >= limit);
    return int(int64_t(a) + int64_t(x % span));
}

float value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 are reachable.
    uint64_t x = next() >> 40;
    return float(double(x) / double((1u << 24) - 1));
}

// lerp is exact at both ends, where a + (b - a) * 1 can round past b.
float range(float a, float b) { return std::lerp(a, b, value()); }

}  // namespace sw::rnd
