// A throw-away asset folder and preference store for catalogue tests, and the saved-document helpers they share.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Assets.h"
#include "platform/store/Prefs.h"

namespace swtest {

class TempAssets {
public:
    TempAssets() : dir_(std::filesystem::temp_directory_path() / ("sw_catalog_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "Configs");
        sw::assets::setRoot(dir_);
        sw::assets::clearCache();
        sw::setPrefs(sw::makeMemoryPrefs());
    }
    ~TempAssets() {
        sw::assets::setRoot(SPINWOOD_ASSET_DIR);
        sw::assets::clearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes an asset. Overwriting one also empties the asset cache, which leaves object templates
    // loaded before pointing at freed documents: give templates their own paths and write them once.
    void write(const std::string& assetPath, const std::string& text) {
        std::filesystem::path file = dir_ / (assetPath + ".json");
        bool existed = std::filesystem::exists(file);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        if (existed) sw::assets::clearCache();
    }

private:
    std::filesystem::path dir_;
};

}  // namespace swtest
