// References between authored documents: a string in a document that is the path of an asset
// under the root refers to that asset. Used to find, when a scene loads, what its frames will ask
// for, so it can be made ahead of them.
#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace sw::assets {

// The assets under `folder` ("Sprites/" or "Sounds/") named by these assets and by every asset they
// name in turn, breadth first, so an asset's own come before those of what it refers to. Sprites
// and sounds name nothing to follow, so they are never read. The files are read here rather than
// through the asset cache (which belongs to the frame thread), so any thread may call it; once
// `stop` is set the walk ends at the next document. A finished walk serves both folders until the
// assets are reloaded (`clearCache`).
std::vector<std::string> reachable(const std::vector<std::string>& roots, std::string_view folder,
                                   const std::atomic<bool>* stop = nullptr);

}  // namespace sw::assets
