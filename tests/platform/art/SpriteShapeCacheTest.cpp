// A kept sprite shape is asked for again whenever the answer could differ: another path, an
// emptied sprite cache, another asset root.
#include "platform/art/SpriteShapeCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// A sprite document of the given width in pixels (one pixel per unit).
void writeSprite(const fs::path& root, const std::string& name, int width) {
    fs::create_directories(root / "Sprites");
    std::ofstream(root / "Sprites" / (name + ".json"))
        << R"({"size": [)" << width << R"(, 4], "layers": [{"type": "rect", "box": [0, 0, 1, 1], "fill": "#fff"}]})";
}

int widthOf(const SpriteData* s) { return s ? s->image.width : -1; }

TEST(SpriteShapeCache, AsksAgainForANewPathAnEmptiedCacheOrAnotherRoot) {
    const fs::path one = fs::temp_directory_path() / ("sw_shape_one_" + std::to_string(::getpid()));
    const fs::path two = fs::temp_directory_path() / ("sw_shape_two_" + std::to_string(::getpid()));
    writeSprite(one, "a", 10);
    writeSprite(one, "b", 20);
    writeSprite(two, "a", 40);
    log::setQuiet(true);
    assets::setRoot(one);
    clearSpriteCache();

    SpriteShapeCache kept;
    EXPECT_EQ(widthOf(kept.get("Sprites/a")), 10);
    EXPECT_EQ(kept.get("Sprites/a"), spriteShape("Sprites/a"));
    EXPECT_EQ(widthOf(kept.get("Sprites/b")), 20);
    EXPECT_EQ(widthOf(kept.get("Sprites/a")), 10);

    // The file changes and the cache forgets: the kept pointer is gone, the new shape is read.
    writeSprite(one, "a", 30);
    clearSpriteCache();
    EXPECT_EQ(widthOf(kept.get("Sprites/a")), 30);

    // Another root holds another file under the same path; nothing else has asked the cache yet.
    assets::setRoot(two);
    EXPECT_EQ(widthOf(kept.get("Sprites/a")), 40);

    // A missing sprite reads as none, and is found once it exists and the cache is emptied.
    EXPECT_EQ(kept.get("Sprites/c"), nullptr);
    writeSprite(two, "c", 7);
    clearSpriteCache();
    EXPECT_EQ(widthOf(kept.get("Sprites/c")), 7);

    clearSpriteCache();
    assets::setRoot(SPINWOOD_ASSET_DIR);
    log::setQuiet(false);
    fs::remove_all(one);
    fs::remove_all(two);
}

}  // namespace
}  // namespace sw
