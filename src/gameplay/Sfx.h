// The play's sound effects go through the sound manager, which obeys the player's switch; a scene
// started without the persistent manager (tests, a headless run of the game scene) plays nothing.
#pragma once
#include "platform/scene/AssetRef.h"
#include "services/SoundManager.h"

namespace sw {

inline void playSfx(const ClipRef& clip, float volume) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(clip, volume);
}

}  // namespace sw
