// Finding a scene's sprites: through templates and the data they name, the asset's own first.
#include "platform/render/SpritePreload.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"

namespace sw::render {
namespace {

struct Reachable : ::testing::Test {
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sw_preload_test_" + std::to_string(::getpid()));
        for (const char* d : {"Scenes", "GUIs", "Configs", "Sounds", "Sprites/UI"}) std::filesystem::create_directories(dir_ / d);
        assets::setRoot(dir_);
    }
    void TearDown() override {
        assets::setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / (rel + ".json")) << text; }
    std::filesystem::path dir_;
};

TEST_F(Reachable, FollowsTemplatesAndDataButNotSoundsOrMissingPaths) {
    write("Scenes/Main", R"({"objects": [{"components": [{"type": "Image", "sprite": "Sprites/UI/back"}]},
        {"template": "GUIs/Menu"}, {"components": [{"type": "Image", "sprite": "Sprites/UI/gone"}]}]})");
    // The menu names the scene back (a cycle), its own sprite twice and a table of more.
    write("GUIs/Menu", R"({"name": "Menu", "owner": "Scenes/Main", "icons": ["Sprites/UI/play", "Sprites/UI/play"],
        "table": {"rows": "Configs/Rows"}, "click": "Sounds/click", "label": "Play now/later"})");
    write("Configs/Rows", R"([{"art": "Sprites/UI/row"}, {"art": "Sprites/UI/back"}])");
    write("Sounds/click", R"({"note": "Sprites/UI/notthis"})");
    for (const char* s : {"back", "play", "row", "notthis"}) write(std::string("Sprites/UI/") + s, R"({"size": [1, 1], "layers": []})");
    EXPECT_EQ(reachableSprites({"Scenes/Main"}),
              (std::vector<std::string>{"Sprites/UI/back", "Sprites/UI/play", "Sprites/UI/row"}));
    EXPECT_TRUE(reachableSprites({"Scenes/None"}).empty());
}

}  // namespace
}  // namespace sw::render
