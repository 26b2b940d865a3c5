// Drawing a scene's sprites ahead of its frames: every sprite its objects, templates and the data
// they name refer to, rasterised on worker threads so no frame of play has to.
#pragma once
#include <string>
#include <vector>

namespace sw::render {

// The sprites named by these assets and by every asset they name in turn, breadth first, so
// an asset's own sprites come before those of what it refers to. A string is taken as a
// reference when it is the path of an asset under the root; sounds are not followed.
std::vector<std::string> reachableSprites(const std::vector<std::string>& assetPaths);

// Finds the sprites of these assets on a background thread and queues them for rasterising at
// `scale` (see prepareSprites). Returns at once; later calls queue behind earlier ones.
void preloadSprites(std::vector<std::string> assetPaths, float scale);
// Drops the requests not yet looked at and waits for the finder; called when drawing stops.
void stopPreloading();

}  // namespace sw::render
