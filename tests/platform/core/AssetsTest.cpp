// The asset loader's answers about files: kept until the cache is cleared.
#include "platform/core/Assets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sw::assets {
namespace {

TEST(AssetFiles, ExistsKeepsItsAnswerUntilTheCacheIsCleared) {
    const auto dir = std::filesystem::temp_directory_path() / ("sw_assets_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sprites");
    setRoot(dir);
    std::ofstream(dir / "Sprites/old.json") << "{}";
    EXPECT_TRUE(exists("Sprites/old"));
    EXPECT_FALSE(exists("Sprites/new"));
    EXPECT_FALSE(exists("../Sprites/old")) << "never outside the root";

    std::ofstream(dir / "Sprites/new.json") << "{}";
    std::filesystem::remove(dir / "Sprites/old.json");
    EXPECT_TRUE(exists("Sprites/old")) << "kept";
    EXPECT_FALSE(exists("Sprites/new")) << "kept";
    clearCache();
    EXPECT_FALSE(exists("Sprites/old"));
    EXPECT_TRUE(exists("Sprites/new"));

    setRoot(SPINWOOD_ASSET_DIR);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sw::assets
