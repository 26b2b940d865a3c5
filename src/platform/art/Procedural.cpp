/*
 * Computes seeded value noise and, from it, the colour of a wood-grain fill at a point. hash gives
 * each lattice corner a repeatable value, valueNoise blends the four corners around a point,
 * fractalNoise layers several of those, and WoodGrain::colorAt combines three such fields with the
 * distance from the centre. Nothing is kept between calls, so pixels may be asked for in whatever
 * order.
 */
#include "platform/art/Procedural.h"

#include <algorithm>
#include <cmath>

namespace sw::art {
namespace {

uint32_t hash(uint32_t seed, int32_t x, int32_t y) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double lattice(uint32_t seed, int32_t x, int32_t y) { return double(hash(seed, x, y) & 0xFFFFFFu) / double(0xFFFFFF); }

// The slope is zero at 0 and 1, so neighbouring noise cells join without a crease.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return smooth(t);
}

}  // namespace

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

double valueNoise(uint32_t seed, double x, double y) {
    // Floor rather than truncation: -0.5 falls in cell -1 with fraction 0.5, not a negative one.
    double fx = std::floor(x), fy = std::floor(y);
    auto ix = int32_t(fx), iy = int32_t(fy);
    double tx = smooth(x - fx), ty = smooth(y - fy);
    double a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
    double c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(uint32_t seed, double x, double y, int octaves) {
    double sum = 0, weight = 1, total = 0, freq = 1;
    for (int i = 0; i < std::max(1, octaves); ++i) {
        sum += valueNoise(seed + uint32_t(i) * 101u, x * freq, y * freq) * weight;
        total += weight;
        weight *= 0.5;
        freq *= 2.0;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that keeps the range 0 to 1.
    return sum / total;
}

Rgba WoodGrain::colorAt(double x, double y) const {
    double dx = x - centerX, dy = y - centerY;
    double dist = std::sqrt(dx * dx + dy * dy);
    double d = dist / radius;
    // Centred and doubled, the noise spans -1 to 1, so rings shift by at most wobble ring widths.
    double warp = (fractalNoise(seed, dx / radius * 2.5, dy / radius * 2.5, 3) - 0.5) * 2.0 * wobble;
    double t = d * rings + warp;
    double f = t - std::floor(t);
    // Early wood fades into the dark late wood, then the next ring starts light again.
    double band = std::pow(f, 2.6) * (1.0 - smoothstep(0.93, 1.0, f) * 0.5);
    // The centre has no direction, so 0 stands in and avoids dividing by zero.
    double ux = dist > 1e-9 ? dx / dist : 0.0, uy = dist > 1e-9 ? dy / dist : 0.0;
    double rays = fractalNoise(seed + 17u, ux * 24.0 + d * 1.5, uy * 24.0, 2) - 0.5;
    double speck = fractalNoise(seed + 41u, x * 0.35, y * 0.35, 2) - 0.5;
    double k = std::clamp(band * 0.85 + rays * fiber + speck * fiber * 0.5, 0.0, 1.0);
    Rgba c = mix(light, dark, k);
    if (hasHeart) {
        // With heartRadius 0.3 the heart colour is strongest up to 0.21 and gone from 0.345.
        double h = 1.0 - smoothstep(heartRadius * 0.7, heartRadius * 1.15, d + warp * 0.02);
        c = mix(c, Rgba{heart.r * (1 - band * 0.3), heart.g * (1 - band * 0.3), heart.b * (1 - band * 0.3), heart.a}, h * 0.75);
    }
    return c;
}

}  // namespace sw::art
