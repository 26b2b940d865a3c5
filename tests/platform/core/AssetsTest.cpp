// The asset loader's answers about files: kept until the cache is cleared.
#include "platform/core/Assets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sw::assets {
namespace {

// A scratch asset root with one folder, put back to the shipped assets even when a test stops early.
struct ScratchRoot {
    std::filesystem::path dir;
    ScratchRoot(const std::string& name, const std::string& folder)
        : dir(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir / folder);
        setRoot(dir);
    }
    ~ScratchRoot() {
        setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir);
    }
};

TEST(AssetFiles, ExistsKeepsItsAnswerUntilTheCacheIsCleared) {
    const ScratchRoot root("sw_assets_test_", "Sprites");
    const auto& dir = root.dir;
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
}

// A taken document is the one json() gives, and leaves the cache: the next json() reads the file.
TEST(AssetFiles, ATakenDocumentLeavesTheCache) {
    const ScratchRoot root("sw_assets_take_", "T");
    const auto& dir = root.dir;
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
}

// Documents read ahead while a scene loads are the ones the loader reads itself, errors included.
TEST(AssetFiles, ADocumentReadAheadIsTheOneReadInPlace) {
    const ScratchRoot root("sw_assets_ahead_", "T");
    const auto& dir = root.dir;
    std::ofstream(dir / "T/root.json") << R"({"children": [{"template": "T/a"}, {"template": "T/bad"}], "missing": "T/none"})";
    std::ofstream(dir / "T/a.json") << R"({"next": "T/b", "sprite": "Sprites/x", "n": 1})";
    std::ofstream(dir / "T/b.json") << R"({"deep": [[["T/a"]]], "n": 2})";
    std::ofstream(dir / "T/bad.json") << R"({"n": )";
    std::ofstream(dir / "T/late.json") << R"({"n": 3})";
    const std::vector<std::string> paths = {"T/root", "T/a", "T/b", "T/bad", "T/none", "T/late"};
    struct Answer {
        std::optional<nlohmann::json> doc;
        std::string error;
    };
    auto askAll = [&](bool backwards) {
        std::vector<Answer> out(paths.size());
        for (size_t k = 0; k < paths.size(); ++k) {
            const size_t i = backwards ? paths.size() - 1 - k : k;
            if (const nlohmann::json* d = json(paths[i], &out[i].error)) out[i].doc = *d;
        }
        return out;
    };
    const std::vector<Answer> inPlace = askAll(false);
    // Asked in either order, a document may be read ahead, being read or not reached yet.
    for (bool backwards : {false, true}) {
        clearCache();
        beginReadAhead({"T/root"});
        const std::vector<Answer> ahead = askAll(backwards);
        endReadAhead();
        for (size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(ahead[i].doc, inPlace[i].doc) << paths[i];
            EXPECT_EQ(ahead[i].error, inPlace[i].error) << paths[i];
        }
    }
    // Once the load is over, a document changed on disk is read afresh.
    clearCache();
    beginReadAhead({"T/root"});
    endReadAhead();
    std::ofstream(dir / "T/a.json") << R"({"n": 5})";
    ASSERT_NE(json("T/a"), nullptr);
    EXPECT_EQ((*json("T/a"))["n"], 5);
}

}  // namespace
}  // namespace sw::assets
