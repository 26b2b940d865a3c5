// Game time of the frame loop: scaled and unscaled seconds, frame time, frame count.
#pragma once
#include <cstdint>

namespace sw::Time {

// Seconds of game time since start (scaled by timeScale).
double time();
// Seconds since start ignoring timeScale; the "real time" of the game (virtual when headless).
double unscaledTime();
float deltaTime();
float unscaledDeltaTime();
float timeScale();
void setTimeScale(float scale);
// The fixed physics step, seconds.
constexpr float fixedDeltaTime = 1.0f / 80.0f;
int64_t frameCount();

// Driven by the engine only.
void beginFrame(float unscaledDt);
void reset();

}  // namespace sw::Time
