// Platform modules (window, input, sound, physics, ...) register here, each from its library's
// registerAll, and the game binary starts them in order.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sw {

// What the command line asked of this run.
struct LaunchOptions {
    bool help = false, version = false;
    bool headless = false;
    bool validateAssets = false;
    std::string scene;         // start here instead of the first scene
    int64_t frames = -1;       // stop after this many frames
    double seconds = -1;       // stop after this much game time
    uint64_t seed = 0;
    bool seeded = false;
    std::string dataDir;       // saves; default the user's data folder
    std::string assetDir;      // authored data; default the source tree's assets/
    std::string screenshot;    // headless: write a PNG of the last frame here
    std::string dump;          // headless: write a JSON state dump of the last frame here
    std::string bot;           // headless: a bot that plays
    std::string script;        // replay this input script (platform/script/Script.h)
    std::string record;        // write the run's input here as such a script, with the seed
    bool prove = false;        // let the bot prove every target, boss and challenge level clearable
    int proveSeeds = 3;        // seeds per case
    std::string proveOnly;     // only the cases whose name contains this
    int startStage = 0;        // the game scene's debug start at this stage; 0: none
    int untilStage = 0;        // stop the run when this stage is reached; 0: none
    std::string report;        // write the run's figures here as JSON at the end
    bool stats = false;        // print frame-time figures when the run ends
    std::string ads = "watch"; // the desktop ads service's behaviour (platform/ads/AdSettings.h)
};

struct Module {
    std::string name;
    int order = 0;  // lower starts first and stops last
    std::function<bool(const LaunchOptions&)> start;   // false stops the game
    std::function<void()> stop;
    // Headless artefacts of the last frame (screenshot, dump); false when one failed.
    std::function<bool(const LaunchOptions&)> writeArtefacts;
};

namespace modules {
// Modules of equal order start in the order they were added.
bool add(Module m);
bool startAll(const LaunchOptions& opt);
void stopAll();
bool writeArtefacts(const LaunchOptions& opt);
std::vector<std::string> names();
}  // namespace modules

}  // namespace sw
