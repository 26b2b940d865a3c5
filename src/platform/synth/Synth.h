// Renders authored sound clip documents to PCM and caches them by asset path.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/synth/Pcm.h"

namespace sw {

// Renders one clip document. On a bad document returns false, leaves `out` alone and sets
// `error` to "field.path: what is wrong". The same document always gives the same samples. Once
// `cancel` is set the render gives up (false) at its next part. `measureOnly`: checks the
// document and gives its rate, channels and length (`measuredFrames`) without samples.
bool renderClip(const nlohmann::json& doc, Pcm& out, std::string& error, const std::atomic<bool>* cancel = nullptr,
                bool measureOnly = false);

// A clip as the cache keeps it: the asset path it was asked for by, held for the life of the
// process (a player may keep a view of it), and its samples.
struct Clip {
    std::string_view path;
    Pcm pcm;
};

// The clip at an asset path such as "Sounds/knife_throw" (the file
// <asset root>/Sounds/knife_throw.json), rendered once and kept for the life of the process. A
// missing or bad file logs one error line naming the file and the field and gives null (also on
// later calls). Any thread: the cache renders outside its lock.
// With `wait`, a clip not rendered yet is rendered on this thread, or awaited when the worker has
// it in hand. Without, the call never renders or waits (a frame may ask): a clip not rendered yet
// gives null, sets `pending` and goes to the front of the worker's queue.
const Clip* findClip(const std::string& path, bool wait, bool* pending = nullptr);
// findClip with `wait`, for its samples.
const Pcm* loadClip(const std::string& path);

// Whether clips are heard. Not (a run without a sound output: headless) they are measured instead
// of rendered (Pcm::measuredFrames, no samples), which is all the recording output reads. A change
// empties the cache.
void setClipsHeard(bool heard);

// Renders ahead, on one worker thread at a lower priority, the clips these assets can play: every
// sound they name and that the assets they name name in turn (assets::reachable), the first
// assets' first. Returns at once; later calls queue behind earlier ones.
void preloadClips(std::vector<std::string> assetPaths);
// Called on the rendering thread just after each clip is rendered (the worker's, or a caller's),
// outside the cache's lock and before anyone can find the clip: a sound output converts it to its
// own format there. True when the output keeps its own copy: the cache then keeps the clip's
// length alone (Pcm::measuredFrames), not its samples twice. Set while no clip renders (before
// the first preload, or after stopClipWorker); empty clears it.
void setClipRenderedHandler(std::function<bool(const Clip&)> handler);
// Every clip rendered so far (for a sound output that opens after some were).
std::vector<const Clip*> renderedClips();
// True while clips asked for ahead are still being found or rendered.
bool clipsPending();
// Drops the queue, cancels the render in hand and waits for the worker (a later preload starts it
// again).
void stopClipWorker();
// Clips that a caller had to render itself (findClip with `wait` before the worker got to them),
// since the process started: what preloading missed.
int clipsRenderedOnDemand();

// Folder the clip paths are relative to; empty (the default) follows assets::root(). Empties the
// cache.
void setClipRoot(const std::string& path);
std::string clipRoot();
// Drops every cached clip (pointers from findClip and loadClip become invalid; their paths stay).
void clearClipCache();

}  // namespace sw
