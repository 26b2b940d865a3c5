// The asset loader's answers about files: kept until the cache is cleared.
#include "platform/core/Assets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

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

// A taken document is the one json() gives, and leaves the cache: the next json() reads the file.
TEST(AssetFiles, ATakenDocumentLeavesTheCache) {
    const auto dir = std::filesystem::temp_directory_path() / ("sw_assets_take_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "T");
    setRoot(dir);
    std::ofstream(dir / "T/a.json") << R"({"n": 1, "list": [1, 2]})";
    const nlohmann::json first = *json("T/a");
    std::unique_ptr<nlohmann::json> taken = take("T/a");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, first);
    std::ofstream(dir / "T/a.json") << R"({"n": 2})";
    ASSERT_NE(json("T/a"), nullptr);
    EXPECT_EQ((*json("T/a"))["n"], 2);

    std::string viaJson, viaTake;
    EXPECT_EQ(json("T/none", &viaJson), nullptr);
    EXPECT_EQ(take("T/none", &viaTake), nullptr);
    EXPECT_FALSE(viaTake.empty());
    EXPECT_EQ(viaTake, viaJson);

    setRoot(SPINWOOD_ASSET_DIR);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sw::assets
