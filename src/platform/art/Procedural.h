// Seeded value noise and the wood-grain colour field behind the procedural sprite fills.
#pragma once
#include <cstdint>

namespace sw::art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba mix(const Rgba& a, const Rgba& b, double t);

// Smooth value noise in [0, 1]; one lattice cell per unit of x and y.
double valueNoise(uint32_t seed, double x, double y);
// Sum of octaves of valueNoise, each twice the frequency and half the weight, normalised to [0, 1].
double fractalNoise(uint32_t seed, double x, double y, int octaves);

// Concentric growth rings of a log slice around a centre, warped by noise.
struct WoodGrain {
    double centerX = 0, centerY = 0;
    // Radius in canvas pixels over which `rings` rings are spread.
    double radius = 100;
    double rings = 10;
    // Ring warp, in ring widths.
    double wobble = 0.6;
    // Strength of the radial fibre streaks, 0..1.
    double fiber = 0.25;
    uint32_t seed = 1;
    Rgba light, dark;
    bool hasHeart = false;
    Rgba heart;
    // Heartwood radius as a fraction of radius.
    double heartRadius = 0.3;

    Rgba colorAt(double x, double y) const;
};

}  // namespace sw::art
