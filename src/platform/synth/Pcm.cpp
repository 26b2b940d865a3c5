/*
 * Converts a frame count to seconds; without a positive rate, 0.
 */
#include "platform/synth/Pcm.h"

namespace sw {

float Pcm::seconds() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(frames()) / static_cast<float>(sampleRate);
}

}  // namespace sw
