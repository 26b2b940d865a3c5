// Renders authored sound clip documents to PCM and caches them by asset path.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/synth/Pcm.h"

namespace sw {

// Renders one clip document. On a bad document returns false, leaves `out` alone and sets
// `error` to "field.path: what is wrong". The same document always gives the same samples.
bool renderClip(const nlohmann::json& doc, Pcm& out, std::string& error);

// The clip at an asset path such as "Sounds/knife_throw" (the file
// <asset root>/Sounds/knife_throw.json), rendered on first use and kept for the life of the
// process. A missing or bad file logs one error line naming the file and the field and gives
// null (also on later calls). Frame thread or loader; the cache is locked.
const Pcm* loadClip(const std::string& path);

// Folder the clip paths are relative to; empty (the default) follows assets::root(). Empties the
// cache.
void setClipRoot(const std::string& path);
std::string clipRoot();
// Drops every cached clip (pointers from loadClip become invalid).
void clearClipCache();

}  // namespace sw
