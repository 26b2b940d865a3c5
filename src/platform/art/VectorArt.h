// Vector sprites: JSON drawings rasterised once into RGBA images and cached by asset path.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sw {

// An RGBA8 picture: straight (not premultiplied) alpha, rows top to bottom, 4 bytes per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel bytes at (x, y); the caller keeps x, y inside the image.
    const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    uint8_t* at(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

// Nine-slice border in pixels: the corners keep their size, the edges and centre stretch.
struct SliceBorder {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A rasterised sprite and how it sits in the world.
struct SpriteData {
    Image image;
    // Image pixels per world unit.
    float pixelsPerUnit = 100.0f;
    // Pivot as a fraction of the image, (0, 0) top left, (1, 1) bottom right.
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::optional<SliceBorder> border;
    // The finest scale worth drawing it at ("maxScale"; 0: none): soft art, such as a glow fading
    // to nothing, shown magnified looks the same from a coarser copy.
    float maxScale = 0;
};

// Draws one sprite document into out. On bad data returns false and names the field in error
// (for example "layers[2].radius: expected a number"); out is then left empty. With a scale the
// picture is drawn that many times larger (image, pixels per unit, border and effects alike), for
// drawing crisp when the sprite is shown magnified. Where a part could only be drawn in a simpler
// form (wood grain and noise past their sampling budget become flat), it still returns true and
// names the first such field in *fallback.
bool rasterizeSprite(const nlohmann::json& doc, SpriteData& out, std::string& error, float scale = 1.0f,
                     std::string* fallback = nullptr);

// The cached sprite at an asset path under the asset root (assets::root(): "Sprites/Targets/wood_01"
// reads <root>/Sprites/Targets/wood_01.json), rasterised on first use. A missing or broken file logs
// one error line naming the file and the field and returns nullptr (also on later calls); one drawn
// with a fallback logs it the same way. Safe from any thread: a sprite being rasterised elsewhere is
// awaited, not drawn twice.
const SpriteData* loadSprite(const std::string& path);
// The same sprite rasterised `scale` times larger (see rasterizeSprite), cached per path and scale.
const SpriteData* loadSprite(const std::string& path, float scale);
// The sprite's size, pivot, pixels per unit and border at scale 1 without its pixels (image.rgba is
// empty): what layout and physics ask, answered without drawing. Null when the file is missing or
// its own fields are bad; a bad layer shows only when the sprite is rasterised.
const SpriteData* spriteShape(const std::string& path);

// Changes whenever pointers from spriteShape may have gone or stand for another file: the cache
// was emptied (clearSpriteCache) or the asset root changed. SpriteShapeCache keys on it.
uint64_t spriteCacheGeneration();
// The scales sprites are drawn at, coarsest first: half their own resolution in a small window,
// up to four times it magnified.
inline constexpr float kSpriteScales[] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f};
// Drawings made ahead and not yet taken stop the queue past this many bytes (packed pixels).
constexpr size_t kPrepareBudget = size_t(96) << 20;
// Queues sprites to be rasterised at `scale` on worker threads, in the order given; those cached
// or queued already are skipped. Urgent ones go to the front of the queue, past the budget.
// Returns at once. A drawing made ahead keeps its pixels packed until it is taken or loaded.
void prepareSprites(const std::vector<std::string>& paths, float scale, bool urgent = false);
// A sprite taken (takeSprite) and since let go by its taker is queued to be drawn ahead again at
// `scale`, at the back of the queue, so it waits packed until it is taken again; its coarser
// drawings still waiting ahead are forgotten (the finer one stands in for them).
void prepareAgain(const std::string& path, float scale);
// Whether the sprite at `scale` is rasterised and loads (false while it is being drawn); never waits.
bool spriteReady(const std::string& path, float scale);
// Whether it is so at any of kSpriteScales.
bool spriteReadyAtSomeScale(const std::string& path);
// Bytes held by drawings made ahead and not yet taken (packed pixels), which the budget bounds.
size_t spritesHeldAhead();
// Whether the workers still have sprites queued or in hand.
bool spritesPending();
// Drawings of a megabyte of pixels or more (512 x 512) in hand on the workers: they take turns,
// so at most one (tests).
int largeDrawingsInHand();
// Hands a rasterised sprite over to the caller and forgets it (pointers to it become invalid), so
// pixels uploaded elsewhere are not kept twice; null when it is not ready or does not load.
std::unique_ptr<SpriteData> takeSprite(const std::string& path, float scale);
// As takeSprite, but a drawing waiting packed is handed over packed: its pixels are in `packed`
// (data->image.rgba empty), for a taker that unpacks them straight where they go with
// unpackPixels, so the pixels are never held both packed and in an image of their own.
// `packed` is left empty when the pixels come unpacked in the image.
std::unique_ptr<SpriteData> takeSpritePacked(const std::string& path, float scale, std::vector<char>& packed);
// Unpacks the pixels of a drawing taken packed into `out`, exactly width x height x 4 bytes of
// it; false when they do not unpack to that.
bool unpackPixels(const std::vector<char>& packed, uint8_t* out, size_t bytes);
// Empties the queue, cancels the drawings in hand and waits for the workers to end (before exit:
// they must not outlive what they draw with). Later requests start them again.
void stopSpriteWorkers();
// Forgets every cached sprite and the queue; pointers from loadSprite become invalid.
void clearSpriteCache();

// Writes an image as PNG; false (and a log line) when the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& file);
// Reads a PNG into straight-alpha RGBA; false when the file is missing or not a PNG.
bool readPng(const std::filesystem::path& file, Image& out);

}  // namespace sw
