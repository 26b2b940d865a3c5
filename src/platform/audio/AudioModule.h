// Makes the audio component (AudioSource and its button actions), the module "audio" and the
// "Sounds/" check known, after the user interface and drawing.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::audio {

void registerAll();

}  // namespace sw::audio
