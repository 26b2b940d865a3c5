// Finding what a scene can ask for: through templates and the data they name, the asset's own
// first; sprites and sounds are collected, never followed.
#include "platform/core/AssetGraph.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"

namespace sw::assets {
namespace {

// Writes a small asset tree whose files name one another, with traps laid in it: a cycle, a path
// named twice, missing files and a path out of the root. Each test then asks what can be reached
// from the scene.
struct Reachable : ::testing::Test {
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sw_asset_graph_test_" + std::to_string(::getpid()));
        for (const char* d : {"Scenes", "GUIs", "Configs", "Sounds", "Sprites/UI"}) std::filesystem::create_directories(dir_ / d);
        setRoot(dir_);
        write("Scenes/Main", R"({"objects": [{"components": [{"type": "Image", "sprite": "Sprites/UI/back"}]},
            {"template": "GUIs/Menu"}, {"components": [{"type": "Image", "sprite": "Sprites/UI/gone"}]},
            {"components": [{"type": "Button", "click": "Sounds/gone", "up": "../Scenes/Main"}]}]})");
        // The menu names the scene back (a cycle), its own sprite twice and a table of more.
        write("GUIs/Menu", R"({"name": "Menu", "owner": "Scenes/Main", "icons": ["Sprites/UI/play", "Sprites/UI/play"],
            "table": {"rows": "Configs/Rows"}, "click": "Sounds/click", "label": "Play now/later"})");
        write("Configs/Rows", R"([{"art": "Sprites/UI/row"}, {"art": "Sprites/UI/back"}, {"tap": "Sounds/tap"}])");
        // Neither a sound nor a sprite is read for more.
        write("Sounds/click", R"({"note": "Sprites/UI/notthis", "also": "Sounds/notthis"})");
        write("Sounds/tap", "{}");
        write("Sounds/notthis", "{}");
        // The base sprite named here exists on disk, so it would turn up in the answer if sprites
        // were followed.
        write("Sprites/UI/back", R"({"extends": "Sprites/UI/notthis", "size": [1, 1], "layers": []})");
        for (const char* s : {"play", "row", "notthis"}) write(std::string("Sprites/UI/") + s, R"({"size": [1, 1], "layers": []})");
    }
    void TearDown() override {
        // The root moves back before the tree goes, so it does not point at a deleted folder.
        setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next read.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / (rel + ".json")) << text; }
    std::filesystem::path dir_;
};

// From the scene, back is named directly, play through the menu and row through the menu's table.
// Vectors are compared, so the order counts and a path named twice must appear once.
TEST_F(Reachable, FollowsTemplatesAndDataButNotSpritesSoundsOrMissingPaths) {
    struct Case {
        const char* folder;
        std::vector<std::string> found;
    };
    for (const Case& c : {Case{"Sprites/", {"Sprites/UI/back", "Sprites/UI/play", "Sprites/UI/row"}},
                          Case{"Sounds/", {"Sounds/click", "Sounds/tap"}}}) {
        EXPECT_EQ(reachable({"Scenes/Main"}, c.folder), c.found) << c.folder;
        EXPECT_TRUE(reachable({"Scenes/None"}, c.folder).empty()) << c.folder;
    }
}

// The second call shows that the empty, stopped result was not cached: without a stop flag the
// same question gets its full answer.
TEST_F(Reachable, AStopSetBeforehandReadsNothingAndIsNotKeptAsTheAnswer) {
    std::atomic<bool> stop{true};
    EXPECT_TRUE(reachable({"Scenes/Main"}, "Sounds/", &stop).empty());
    EXPECT_EQ(reachable({"Scenes/Main"}, "Sounds/"), (std::vector<std::string>{"Sounds/click", "Sounds/tap"}));
}

TEST_F(Reachable, OneWalkServesBothFoldersUntilTheAssetsAreReloaded) {
    EXPECT_EQ(reachable({"Scenes/Main"}, "Sprites/").size(), 3u);
    // The rewrite drops tap from the table, yet the next call still lists it, because the walk
    // made for the sprites answers for the sounds too. After clearCache a new walk finds only
    // click.
    write("Configs/Rows", R"([{"art": "Sprites/UI/row"}])");
    EXPECT_EQ(reachable({"Scenes/Main"}, "Sounds/"), (std::vector<std::string>{"Sounds/click", "Sounds/tap"}));
    clearCache();
    EXPECT_EQ(reachable({"Scenes/Main"}, "Sounds/"), (std::vector<std::string>{"Sounds/click"}));
}

}  // namespace
}  // namespace sw::assets
