// The sound and vibration switches shared by both settings forms: they show the profile's
// settings and write them back.
#pragma once

#include "platform/ui/Toggle.h"

namespace sw::settings {

// Puts each switch to the saved setting; only listeners already attached hear it.
void showSwitches(ui::Toggle* sound, ui::Toggle* vibration);
// Adds one listener to each: the new state is saved at once; switching on gives a sample (the
// button click for sound, one vibration).
void listenToSwitches(ui::Toggle* sound, ui::Toggle* vibration);

}  // namespace sw::settings
