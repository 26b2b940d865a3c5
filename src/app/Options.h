// Command-line options of the game binary.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sw::app {

struct Options {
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
    std::string bot;           // headless: a bot that plays ("random", "smart")
};

// Parses argv; on a bad flag returns nullopt and sets `error`.
std::optional<Options> parse(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace sw::app
