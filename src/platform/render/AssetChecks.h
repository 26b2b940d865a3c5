// The checkers of `--validate-assets` for sprites ("Sprites/") and particle emitters ("Particles/").
#pragma once
#include <string>
#include <vector>

namespace sw::render {

// Rasterises the sprite and reports bad data, an empty picture, a pivot outside the picture,
// a nine-slice border larger than the picture, and opaque drawing cut off at the picture's edge
// (backgrounds, sliced and full-bleed sprites may reach their edges; a few grazing pixels pass).
bool checkSprite(const std::string& assetPath, std::vector<std::string>& errors);
// Reads the emitter and reports bad fields and values that would play oddly.
bool checkEmitter(const std::string& assetPath, std::vector<std::string>& errors);
// Registers both with the asset check (once).
void registerAssetChecks();

}  // namespace sw::render
