// Runs the desktop ads service in the frame loop: the binary's module does it for every run
// (`--ads MODE`), tests the same way. While a video shows, the game's time stands still and the
// frame's presses, releases and pointer events go to the video only (its close button, and the
// back key, which closes it like the button).
#pragma once
#include "platform/ads/DesktopAdService.h"

namespace sw::ads {

// Starts the service (stopping one that runs) and makes it the app's rewarded video; `settings`
// null reads the authored assets/Settings/Ads.json. With the frame clock every frame gives it
// the unscaled game time.
DesktopAdService* startDesktopService(Mode mode, uint64_t seed, DesktopAdService::Clock clock, const AdSettings* settings = nullptr);
void stopDesktopService();
// The running service, or null. A facade holding it keeps it alive (its thread too) after a stop.
DesktopAdService* desktopService();

}  // namespace sw::ads
