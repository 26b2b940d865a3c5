// Draws a frame's list with an SDL renderer: the window's (accelerated) or a software one on an
// image (headless). Owns the textures it uploads: one per sprite path, and cached text lines.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/art/VectorArt.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sw::render {

// Everything one frame's drawing needs besides the list.
struct FrameView {
    Letterbox box;
    Affine worldToDesign;        // from the main camera
    Color background{0, 0, 0, 1};  // the canvas, under every item
    Color bars{0, 0, 0, 1};        // the letterbox bars
};

// A sprite's copy not drawn for this many frames is dropped (effects that grow for a moment, a
// boss intro over, a screen closed). Another copy held stands in if it is needed again while this
// one is drawn afresh behind the frames; the last copy of a sprite is drawn again ahead (soon:
// kHoldDrawAgainFrames), so it waits packed (about a sixth of its size) and showing it again
// rasterises nothing.
constexpr int64_t kSpriteKeepFrames = 240;
// While the fine copies held take more than the window's own pixels, one not drawn for
// this many frames (a second at 80 fps) goes sooner, the longest unused first, when a coarser
// copy stands in: what a boss intro magnified is let go once it is over.
constexpr int64_t kFineCopyIdleFrames = 80;
// While the sprite copies held take more than twice the output's pixels in all (or the design
// canvas', when more), one not drawn for this many frames goes, the longest unused first (the
// last copy of a sprite drawn again ahead, as after the keep): what a screen over the play showed
// is let go soon after it closes.
constexpr int64_t kIdleCopyFrames = 16;
// A copy let go while the frame uploads new copies (a screen's art arriving) is drawn again ahead
// only from the first frame that uploads none with the workers idle, or after this many frames (2 s
// at 80 fps): the workers' drawing of it then does not add to the drawing and uploading of the
// new art.
constexpr int64_t kHoldDrawAgainFrames = 160;
// While the text line pictures held take more than a quarter of the output's pixels, lines not
// drawn for this many frames go at once, the longest unused first: a number counting up or a
// caption growing makes a picture a frame, each shown once.
constexpr int64_t kTextIdleFrames = 2;

// The rasterisation scale for a sprite shown at `outputPerPixel` output pixels per sprite pixel:
// the smallest of kSpriteScales that covers it, with a tenth of slack: up to 4x when shown
// magnified (a camera closer than 100 design pixels per unit, a high-DPI window). Half its resolution (up to
// 0.55, a window under about 710 pixels tall) is a quarter of the pixels to draw, hold and upload,
// for a picture the window shows no finer. With a sprite's maxScale, at most the finest scale
// under it (the coarsest of all when none is).
float spriteScaleFor(float outputPerPixel, float maxScale = 0);

class Renderer {
public:
    // The SDL renderer is not owned and must outlive this object.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(const DrawList& list, const FrameView& view);
    // The frames before their art is ready: the whole output in the canvas colour, one clear and
    // nothing drawn (a software GL spends milliseconds compiling its first fill, which would hold
    // up the window's first picture).
    void clearToBackground(const FrameView& view);
    // Whether every sprite of the list is uploaded or rasterised at some scale (so drawing it
    // would not have to rasterise).
    bool artReady(const DrawList& list);
    // Reads the output back as straight-alpha RGBA (the headless screenshot).
    bool readPixels(Image& out);

    // Uploads so far (tests check that a sprite is uploaded once per path).
    int spriteUploads() const { return spriteUploads_; }
    // Sprites a frame had to rasterise itself because nothing was ready for them.
    int spritesDrawnInFrame() const { return spritesDrawnInFrame_; }
    size_t cachedTextLines() const { return text_.size(); }
    // The bytes of text line pictures past which lines not drawn for `idleFrames` go early (a
    // quarter of the output's pixels and kTextIdleFrames unless a test says).
    void setTextBudget(size_t bytes, int64_t idleFrames) {
        textBudget_ = bytes;
        textIdle_ = idleFrames;
    }
    // Sprite textures held (every path and scale).
    size_t spriteTextures() const;
    // Bytes of their pixels.
    size_t spriteTextureBytes() const;
    // How long an unused copy is kept (frames drawn; kSpriteKeepFrames unless a test says).
    void setSpriteKeepFrames(int64_t frames) {
        spriteKeep_ = frames;
        nextSpriteCheck_ = 0;
    }
    // The bytes of fine copies held past which idle ones go early, and how long unused makes one
    // idle (the output's pixels and kFineCopyIdleFrames unless a test says).
    void setFineCopyBudget(size_t bytes, int64_t idleFrames) {
        fineCopyBudget_ = bytes;
        fineCopyIdle_ = idleFrames;
        nextSpriteCheck_ = 0;
    }
    // The bytes of every sprite copy held past which idle ones go early, and how long unused makes
    // one idle (twice the output's or the canvas' pixels and kIdleCopyFrames unless a test says).
    void setHeldBudget(size_t bytes, int64_t idleFrames) {
        heldBudget_ = bytes;
        heldIdle_ = idleFrames;
        nextSpriteCheck_ = 0;
    }
    // How long at most a copy let go waits to be drawn again ahead while frames upload or the
    // workers draw (kHoldDrawAgainFrames unless a test says).
    void setHoldDrawAgainFrames(int64_t frames) { holdDrawAgain_ = frames; }
    // Forgets textures; the next frame uploads again (sprite cache cleared, tests).
    void clearTextures();
    // Draws every sprite from a copy at exactly the scale it asks for: taken when drawn ahead,
    // else awaited or rasterised in the frame, never another scale standing in. The headless
    // capture needs it, so its picture never depends on how far the workers have got; the
    // window leaves it off and keeps its rasterising behind the frames.
    void setExactSprites(bool on) { exact_ = on; }

private:
    // The letterbox bars and the canvas colour.
    void clear(const FrameView& view);

    struct SpriteTexture {
        SDL_Texture* tex = nullptr;  // null: the sprite does not load, or is still being drawn
        float scale = 1;
        bool waiting = false;  // queued on the workers; another copy stands in meanwhile
        int w = 0, h = 0;                     // the sprite's own pixels (at scale 1)
        std::optional<SliceBorder> border;    // in the sprite's own pixels
        int64_t lastUsed = 0;                 // the frame that last drew with it
        size_t bytes = 0;                     // of the texture's pixels
    };
    struct TextTexture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
        size_t bytes = 0;  // of the picture's pixels
    };
    using SpriteEntry = std::map<std::string, SpriteTexture>::iterator;
    // The sprite rasterised at `scale` (one of kSpriteScales) times its own resolution.
    const SpriteTexture* sprite(const std::string& path, float scale);
    // The finest copy of a sprite already uploaded at some scale, or null.
    SpriteTexture* standIn(const std::string& path);
    // Uploads a drawing taken from the sprite cache (its pixels in `packed` when taken packed).
    SpriteTexture* upload(const std::string& path, float scale, const SpriteData& own,
                          std::unique_ptr<SpriteData> data, const std::vector<char>& packed);
    // The texture of a picture, its edges bled; null (logged) when it does not upload.
    SDL_Texture* texture(const std::string& path, Image& img, const std::vector<char>& packed);
    // Bytes of the output's pixels.
    size_t outputBytes() const;
    // Destroys a copy; the last one of its sprite is drawn again ahead (see kHoldDrawAgainFrames).
    void letGo(SpriteEntry it);
    // Queues the drawings again of the copies let go, unless this frame uploaded or the workers
    // are drawing, and they have waited less than the hold.
    void drawLetGoAgain(bool uploaded);
    const TextTexture* textLine(const std::string& font, int px, int outlinePx, const std::string& line);
    // The size a text shrunk to its box is drawn at, worked out once while it is shown.
    float fittedSize(const TextItem& it);
    // A text's lines at a pixel size, and its font's line step and height there.
    struct Layout {
        std::vector<std::string> lines;
        int lineSkip = 0, height = 0;  // font pixels
        int64_t lastUsed = 0;
    };
    // Worked out once while the text is shown (null when no font opens), so the font is asked
    // for only to draw a line not drawn yet. Both go through fonts::trial: a screen of texts of
    // many sizes opens one face a font, not one a size.
    const Layout* layout(const TextItem& it, const TextStyle& style, int px);
    bool setClip(const std::optional<Rect>& clip, const Affine& spaceToOut, const FrameView& view);
    void drawSprite(const SpriteItem& it, const Affine& m);
    void drawText(const TextItem& it, const Affine& m);
    void drawRect(const RectItem& it, const Affine& m);
    void drawQuad(SDL_Texture* tex, const Affine& m, Rect local, Color c, bool snap);
    void evictText();
    void evictUnusedSprites();
    // Lets idle copies go, the longest unused first, while those counted (the fine ones a coarser
    // copy stands in for, or all) take more than `budget` bytes.
    void shedIdle(size_t budget, int64_t idleFrames, bool fineOnly);
    bool coarserHeld(SpriteEntry it) const;

    SDL_Renderer* sdl_;
    bool software_ = false;  // SDL's software renderer (headless): see Batch in the .cpp
    bool exact_ = false;
    std::map<std::string, SpriteTexture> sprites_;
    std::map<std::string, TextTexture> text_;
    struct Fit {
        float size = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Fit> fits_;  // shrunk texts by text, font, sizes and box
    std::string spriteKey_;                       // kept: the key of the sprite copy being drawn
    std::string fitKey_;                          // kept: the key of the text being drawn
    std::unordered_map<std::string, Layout> layouts_;  // by text, font, pixel size, size and wrap width
    std::string layoutKey_;                             // kept, as fitKey_
    size_t textBytes_ = 0;   // of every line held
    size_t textBudget_ = 0;  // 0: a quarter of the output's pixels
    int64_t textIdle_ = kTextIdleFrames;
    int spriteUploads_ = 0;
    int spritesDrawnInFrame_ = 0;
    int64_t frame_ = 0;
    int64_t spriteKeep_ = kSpriteKeepFrames;
    int64_t nextSpriteCheck_ = 0;
    size_t fineCopyBudget_ = 0;  // 0: the output's pixels
    int64_t fineCopyIdle_ = kFineCopyIdleFrames;
    size_t heldBudget_ = 0;  // 0: twice the output's or the canvas' pixels
    int64_t heldIdle_ = kIdleCopyFrames;
    std::vector<SpriteEntry> idle_;  // kept: the copies that may go, at each check
    std::vector<std::pair<std::string, float>> drawAgain_;  // let go, by path and scale, not queued yet
    int64_t drawAgainSince_ = 0;                          // the frame the first of them was let go
    int64_t holdDrawAgain_ = kHoldDrawAgainFrames;
};

}  // namespace sw::render
