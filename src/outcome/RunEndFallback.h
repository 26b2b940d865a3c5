// Until the continue offer and the game-over screens exist, a finished run starts again by itself
// so that a player is never left on a dead screen.
#pragma once

namespace sw::outcome {

// Seconds between the run end and the fresh run.
constexpr float kRestartDelay = 2.0f;

// Installs the interim run end when nothing else has; the binary does it at start-up.
void installRunEndFallback();

}  // namespace sw::outcome
