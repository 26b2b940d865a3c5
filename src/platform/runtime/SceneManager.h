// Scenes by name or build index, from the scene table "Scenes/index":
//   {"scenes": [{"name": "LoadingScene", "asset": "Scenes/LoadingScene"}, ...],
//    "aliases": {"Home": "HomeScene"}, "preload": ["HomeScene"]}
// The first scene of the table starts the game. "preload" names the scenes whose art a window
// draws ahead from the start, behind the first scene's own. A scene asset is {"objects": [<node>, ...]}.
// Loading replaces every root object except the persistent ones.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sw::scenes {

// Problems go to `errors` when given, else to the log.
bool loadIndex(const std::string& assetPath = "Scenes/index", std::vector<std::string>* errors = nullptr);
const std::string& firstScene();
// A known scene name or alias.
bool exists(const std::string& name);
int indexOf(const std::string& name);  // -1 when unknown
std::string nameAt(int buildIndex);    // "" when out of range
// The asset a scene is built from ("" when unknown), and the table's "preload" scenes.
std::string assetOf(const std::string& name);
const std::vector<std::string>& preloaded();

// Replaces the scene at the end of the current frame; later calls in the same frame win.
bool load(const std::string& name);
bool load(int buildIndex);
// Replaces the scene one frame later, then calls onLoaded.
bool loadAsync(const std::string& name, std::function<void()> onLoaded = {});
// Replaces the scene now (the caller must not be inside a scene object that may be removed).
bool loadNow(const std::string& name);
bool loading();

// Name the scene was loaded under ("Home" and "HomeScene" are told apart); "" before the first.
const std::string& activeName();
int activeIndex();

int addLoadedListener(std::function<void(const std::string&)> fn);
void removeLoadedListener(int id);

// Builds every scene to check it (asset validation).
bool validateAll(std::vector<std::string>& errors);

// Engine hooks.
void processPending();
void reset();

}  // namespace sw::scenes
