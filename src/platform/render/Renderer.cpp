/*
 * Draws a frame's list through SDL: draw() clears the output, maps each item from world or design
 * space to output pixels, clips it, and turns it into triangles that a Batch submits. Sprite
 * copies and text lines are kept as textures under string keys and stamped with frame_, which
 * draw() advances first. A sprite copy comes from a drawing made ahead where there is one;
 * otherwise another scale's copy stands in, or the frame draws it itself. Eviction runs after the
 * items are drawn, because drawing holds pointers into these caches and eviction erases entries.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/Geometry.h"
#include "platform/render/TextLayout.h"

namespace sw::render {
namespace {

constexpr int64_t kTextKeepFrames = 240;  // unused text lines are dropped after this many frames
constexpr size_t kTextMaxLines = 1500;

SDL_Color toSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// "path@0.5", "path@1" ... "path@4": the copies of a path sort coarsest first. Into a kept
// buffer, so looking a copy up builds no string.
const std::string& spriteKey(std::string& key, const std::string& path, float scale) {
    // to_chars writes the shortest form that reads back as the same float ("0.5", "1") whatever
    // the locale, and adds no terminator, so the length comes from the end pointer.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, scale).ptr;
    key.assign(path);
    key += '@';
    key.append(digits, size_t(end - digits));
    return key;
}

SDL_BlendMode toSdl(Blend b) { return b == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Output pixels per local unit of an affine map (its mean scale).
float meanScale(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }
// True when the map has no rotation or skew. A mirrored or unevenly scaled map still counts, since
// only the off-diagonal terms are looked at.
bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f; }

// Transparent texels take the colour of an opaque neighbour, so linear filtering at a sprite's
// edge blends towards its own colour instead of black. Only transparent texels change and only
// opaque ones are read, so it works in place, with no copy of the picture.
void bleedEdges(uint8_t* rgba, int width, int height) {
    auto at = [&](int x, int y) { return rgba + (size_t(y) * size_t(width) + size_t(x)) * 4; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = at(x, y);
            // "Opaque" here means any alpha above 0. A filled texel keeps alpha 0, so the ones
            // after it do not take it for a source and the colour spreads by one texel only.
            if (p[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const uint8_t* q = at(nx, ny);
                    if (q[3] == 0) continue;
                    r += q[0];
                    g += q[1];
                    b += q[2];
                    ++n;
                }
            // The new colour is the mean of the neighbours found: reds of 200 and 100 give 150.
            // With no such neighbour the texel stays as it was.
            if (n) {
                p[0] = uint8_t(r / n);
                p[1] = uint8_t(g / n);
                p[2] = uint8_t(b / n);
            }
        }
}

// SDL's software rasteriser loses precision on big textured triangles (the texture smears), and
// its search for triangle pairs that make up a rectangle drops triangles that share only one
// corner. So for it, triangles longer than this (output pixels) are cut into four, again and
// again, and each triangle goes down on its own. The mapping is affine: the pieces draw exactly
// the same picture. Hardware renderers take the whole batch as it is.
constexpr float kMaxTriangleEdge = 192.0f;

// Gives the same result whichever end comes first, so two triangles sharing an edge cut it at the
// same point and no gap opens between them. Colour channels round up: 10 and 13 give 12.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto avg = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b), avg(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// The larger of the horizontal and vertical distances, not the true length: 300 across and 100
// down counts as 300.
float span(const SDL_Vertex& a, const SDL_Vertex& b) {
    return std::max(std::abs(a.position.x - b.position.x), std::abs(a.position.y - b.position.y));
}

// Gathers the triangles of one item, already in output pixels, and hands them to SDL in flush().
// Vertices left over from an unfinished three stay in pending and are not drawn, so callers add
// them in multiples of three.
struct Batch {
    explicit Batch(bool software) : software(software) {}
    bool software;
    std::vector<SDL_Vertex> v;
    SDL_Vertex pending[3];
    int count = 0;
    // Vertices come in threes, each three a triangle.
    void add(const Affine& m, Vec2 local, Vec2 uv, SDL_Color c) {
        // The map is applied here rather than at flush, because triangle() measures edges against
        // a limit given in output pixels.
        Vec2 p = m.apply(local);
        pending[count++] = {{p.x, p.y}, c, {uv.x, uv.y}};
        if (count == 3) {
            triangle(pending[0], pending[1], pending[2], 0);
            count = 0;
        }
    }
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
        // Each cut halves the edges: a span of 1280 goes to 640, 320 and then 160, which is within
        // 192, so that triangle becomes 4 x 4 x 4 = 64 pieces. The depth limit caps one triangle
        // at 4096 pieces however large it is.
        if (!software || depth >= 6 || std::max({span(a, b), span(b, c), span(c, a)}) <= kMaxTriangleEdge) {
            v.insert(v.end(), {a, b, c});
            return;
        }
        SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        triangle(a, ab, ca, depth + 1);
        triangle(ab, b, bc, depth + 1);
        triangle(ca, bc, c, depth + 1);
        triangle(ab, bc, ca, depth + 1);
    }
    void flush(SDL_Renderer* r, SDL_Texture* tex) {
        // In software mode each triangle is its own call, so SDL has no pairs to search for.
        // Writing the test as i + 2 < size keeps an empty list from wrapping below zero.
        if (software) {
            for (size_t i = 0; i + 2 < v.size(); i += 3) SDL_RenderGeometry(r, tex, v.data() + i, 3, nullptr, 0);
        } else if (!v.empty()) {
            SDL_RenderGeometry(r, tex, v.data(), int(v.size()), nullptr, 0);
        }
        v.clear();
    }
};

}  // namespace

// Picks the first scale that covers nine tenths of the resolution wanted, so a copy may be
// enlarged slightly before a finer one is made: 1.1 output pixels per sprite pixel needs 0.9899,
// which a copy at scale 1 meets. Both breaks rely on kSpriteScales rising. A maxScale of 0 or less
// means no cap, and the first scale is the answer even when the cap lies below it.
float spriteScaleFor(float outputPerPixel, float maxScale) {
    const float need = outputPerPixel * 0.9f - 1e-4f;
    float best = kSpriteScales[0];
    for (float s : kSpriteScales) {
        if (maxScale > 0 && s > maxScale) break;
        best = s;
        if (s >= need) break;
    }
    return best;
}

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    idle_.reserve(128);
    SDL_RendererInfo info{};
    // Decides how batches are submitted and how packed drawings are unpacked. If SDL cannot
    // describe the renderer, it is handled as a hardware one.
    software_ = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Destroys the textures but not the SDL renderer, which has to be still alive at this point
// because the textures belong to it.
Renderer::~Renderer() { clearTextures(); }

// Drops all textures and also the remembered failures and waiting slots, so each sprite is looked
// up afresh on its next draw. Pointers got from sprite() or textLine() are dead afterwards. The
// fits and layouts hold no textures and stay.
void Renderer::clearTextures() {
    for (auto& [k, t] : sprites_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : text_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    sprites_.clear();
    text_.clear();
    textBytes_ = 0;
}

// Entries without a texture are remembered failures or copies still awaited, so the map's size
// would count too many.
size_t Renderer::spriteTextures() const {
    return size_t(std::count_if(sprites_.begin(), sprites_.end(), [](const auto& e) { return e.second.tex != nullptr; }));
}

size_t Renderer::spriteTextureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, t] : sprites_) bytes += t.tex ? t.bytes : 0;
    return bytes;
}

// Finds the finest copy of a path that has a texture, or null. The map is ordered, so the copies
// follow one another from the prefix on; the '@' in it keeps "a" from matching "ab@1".
Renderer::SpriteTexture* Renderer::standIn(const std::string& path) {
    const std::string prefix = path + '@';
    SpriteTexture* best = nullptr;
    for (auto it = sprites_.lower_bound(prefix); it != sprites_.end() && it->first.starts_with(prefix); ++it)
        if (it->second.tex && (!best || it->second.scale > best->scale)) best = &it->second;
    return best;
}

const Renderer::SpriteTexture* Renderer::sprite(const std::string& path, float scale) {
    const std::string& key = spriteKey(spriteKey_, path, scale);
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        // No texture and not waiting means an earlier try failed, and it is not repeated. A
        // waiting slot falls through, so each draw asks again whether its drawing is ready.
        if (it->second.tex || !it->second.waiting) return it->second.tex ? &it->second : nullptr;
    }
    const SpriteData* own = spriteShape(path);  // logs once when it does not load
    if (!own || own->image.empty()) {
        // The empty entry records the failure. Eviction skips entries without a texture, so it
        // lasts until clearTextures().
        sprites_[key] = SpriteTexture{};
        return nullptr;
    }
    std::vector<char> packed;
    std::unique_ptr<SpriteData> data = takeSpritePacked(path, scale, packed);
    if (!data && !exact_) {
        // Another copy (on the screen, or drawn ahead at another scale) stands in while this one
        // is drawn behind the frames.
        SpriteTexture* other = standIn(path);
        // Reached with no texture of this path on hand, so a finished drawing at any other scale
        // is taken, in table order. The wanted scale is left out because it was asked for just
        // above.
        for (float s : kSpriteScales) {
            if (other) break;
            if (std::unique_ptr<SpriteData> ahead = s != scale ? takeSpritePacked(path, s, packed) : nullptr)
                other = upload(path, s, *own, std::move(ahead), packed);
        }
        if (other) {
            // Standing in counts as use; otherwise the copy on the screen could age out while the
            // wanted one is being drawn.
            other->lastUsed = frame_;
            SpriteTexture& slot = sprites_[key];
            // The slot's waiting flag makes this request go out once, not on each frame of the
            // wait. upload() later replaces the whole slot.
            if (!slot.waiting) prepareSprites({path}, scale, true);
            slot.waiting = true;
            return other;
        }
    }
    if (!data) {
        // Nothing may stand in: the frame draws the copy itself (or awaits the worker drawing it)
        // rather than leave the sprite out.
        loadSprite(path, scale);
        // This may still yield nothing. upload() then stores an entry without a texture, so later
        // frames do not repeat the slow load.
        data = takeSpritePacked(path, scale, packed);
        ++spritesDrawnInFrame_;
    }
    return upload(path, scale, *own, std::move(data), packed);
}

// Makes a texture from img, or from packed when that is not empty; then img needs only its width
// and height set. Returns null after logging when unpacking or creating the texture fails. The
// caller takes over the texture.
SDL_Texture* Renderer::texture(const std::string& path, Image& img, const std::vector<char>& packed) {
    const size_t bytes = size_t(img.width) * size_t(img.height) * 4;
    if (software_ && !packed.empty()) {
        // The software renderer's texture pixels are plain memory: a drawing taken packed is
        // unpacked straight into them, never into a picture of its own as well.
        SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        void* px = nullptr;
        int pitch = 0;
        if (tex && SDL_LockTexture(tex, nullptr, &px, &pitch) == 0) {
            // Unpacking writes one unbroken run of bytes and bleedEdges() steps by width, so rows
            // must have no padding: a width of 100 needs a pitch of exactly 400. Otherwise the
            // general route below is taken.
            const bool whole = pitch == img.width * 4 && unpackPixels(packed, static_cast<uint8_t*>(px), bytes);
            if (whole) bleedEdges(static_cast<uint8_t*>(px), img.width, img.height);
            SDL_UnlockTexture(tex);
            if (whole) return tex;
        }
        // The half-made texture goes, and the same packed data is tried again by way of an
        // ordinary picture.
        if (tex) SDL_DestroyTexture(tex);
    }
    if (!packed.empty()) {
        img.rgba.resize(bytes);
        if (!unpackPixels(packed, img.rgba.data(), bytes)) {
            log::error("sprite \"" + path + "\": its drawing made ahead did not unpack");
            return nullptr;
        }
    }
    // Has to come before the upload, since SDL_UpdateTexture copies the pixels.
    bleedEdges(img.rgba.data(), img.width, img.height);
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (tex) SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
    else log::error("sprite \"" + path + "\": texture upload failed: " + SDL_GetError());
    return tex;
}

// Turns a drawing into a cache entry and stores it even when there is no texture, which is how a
// failure is remembered. The pointer returned leads into sprites_ and holds until that entry is
// erased.
Renderer::SpriteTexture* Renderer::upload(const std::string& path, float scale, const SpriteData& own,
                                          std::unique_ptr<SpriteData> data, const std::vector<char>& packed) {
    SpriteTexture st;
    st.scale = scale;
    st.lastUsed = frame_;
    if (data && !data->image.empty()) {
        st.tex = texture(path, data->image, packed);
        if (st.tex) {
            SDL_SetTextureScaleMode(st.tex, SDL_ScaleModeLinear);
            // Width, height and border come from the sprite's own shape, not from this copy, so
            // slicing works in the same units at any scale. The bytes are the copy's: a 100 x 50
            // sprite held as 200 x 100 pixels counts 80000.
            st.w = own.image.width;
            st.h = own.image.height;
            st.border = own.border;
            st.bytes = size_t(data->image.width) * size_t(data->image.height) * 4;
            ++spriteUploads_;
        }
    }
    std::string key;
    // sprite() comes here only while this slot has no texture, so overwriting it loses none.
    auto& slot = sprites_[spriteKey(key, path, scale)] = st;
    return slot.tex ? &slot : nullptr;
}

// Returns one line rendered at px, with its outline if outlinePx is above 0, or null if that
// fails; the failure is cached too, until the entry is evicted.
const Renderer::TextTexture* Renderer::textLine(const std::string& font, int px, int outlinePx, const std::string& line) {
    // The separators keep the numbers apart: without them size 1 with outline 23 and size 12 with
    // outline 3 would share a key.
    std::string key = font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(outlinePx) + '\x1f' + line;
    if (auto it = text_.find(key); it != text_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex ? &it->second : nullptr;
    }
    TextTexture tt;
    tt.lastUsed = frame_;
    if (TTF_Font* f = fonts::trial(font, px)) {
        // Rendered white and tinted per draw, so one texture serves every colour.
        if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        // The outline is a setting of the font object itself, so it is put back to 0 before the
        // font serves plain text again.
        if (outlinePx > 0) TTF_SetFontOutline(f, 0);
        if (s) {
            tt.tex = SDL_CreateTextureFromSurface(sdl_, s);
            tt.w = s->w;
            tt.h = s->h;
            tt.bytes = size_t(s->w) * size_t(s->h) * 4;
            SDL_FreeSurface(s);
            if (tt.tex) SDL_SetTextureScaleMode(tt.tex, SDL_ScaleModeLinear);
        }
    }
    // The same amount is taken off when the entry is erased, which keeps textBytes_ equal to the
    // sum over the map.
    textBytes_ += tt.bytes;
    auto& slot = text_[key] = tt;
    return slot.tex ? &slot : nullptr;
}

// The copies of one path sit side by side in the map, coarsest first ("path@0.5", "path@1", "path@2").
bool Renderer::coarserHeld(SpriteEntry it) const {
    const std::string_view key = it->first;
    const std::string_view prefix = key.substr(0, key.rfind('@') + 1);
    while (it != sprites_.begin()) {
        --it;
        if (!std::string_view(it->first).starts_with(prefix)) return false;
        if (it->second.tex) return true;
    }
    return false;
}

// The size of one full picture of the output at 4 bytes a pixel: 720 x 1280 gives 3686400. If SDL
// cannot tell the size, the result is 0.
size_t Renderer::outputBytes() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4;
}

// Erases one copy, which must have a texture. If no other copy of the path is left, the path is
// queued to be drawn ahead, so that showing it again need not draw it within a frame.
void Renderer::letGo(SpriteEntry it) {
    // Path and scale are copied out first, as erasing the entry frees both.
    const std::string path = it->first.substr(0, it->first.rfind('@'));
    const float scale = it->second.scale;
    SDL_DestroyTexture(it->second.tex);
    sprites_.erase(it);
    if (standIn(path)) return;
    // The wait is counted from the first path queued; later ones join without lengthening it.
    if (drawAgain_.empty()) drawAgainSince_ = frame_;
    drawAgain_.emplace_back(path, scale);
}

// Asks for the queued drawings once things are quiet: not while this frame uploaded a sprite or
// others are still being drawn, unless holdDrawAgain_ frames have passed since the queue began.
void Renderer::drawLetGoAgain(bool uploaded) {
    if (drawAgain_.empty()) return;
    if ((uploaded || spritesPending()) && frame_ - drawAgainSince_ < holdDrawAgain_) return;
    // One shown again meanwhile was taken or rasterised by its frame: it needs no drawing ahead.
    for (const auto& [path, scale] : drawAgain_)
        if (!standIn(path)) prepareAgain(path, scale);
    drawAgain_.clear();
}

// Lets copies go in three passes, from the longest idle time to tighter ones that apply only over
// a memory budget. It erases entries of sprites_, so it must not run between sprite() and the use
// of its result.
void Renderer::evictUnusedSprites() {
    if (frame_ < nextSpriteCheck_) return;
    // The sweep runs at a tenth of the shortest limit, so a copy outstays it by little: with a
    // shortest limit of 120 frames it runs every 12.
    nextSpriteCheck_ = frame_ + std::max<int64_t>(1, std::min({spriteKeep_, fineCopyIdle_, heldIdle_}) / 10);
    // Any copy unused for the keep goes; the last one of a sprite is drawn again ahead.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        const SpriteTexture& t = it->second;
        if (!t.tex || frame_ - t.lastUsed <= spriteKeep_) {
            ++it;
            continue;
        }
        // The iterator moves on before letGo() erases the entry it pointed to.
        letGo(it++);
    }
    // Sooner while the fine copies held take more than the output's pixels: idle ones a coarser
    // copy can stand in for.
    shedIdle(fineCopyBudget_ ? fineCopyBudget_ : outputBytes(), fineCopyIdle_, true);
    // Sooner still while every copy held takes more than twice the output's pixels (or the
    // canvas', which copies at their own resolution fill in a smaller window): any idle one.
    const size_t canvasBytes = size_t(kDesignWidth) * size_t(kDesignHeight) * 4;
    shedIdle(heldBudget_ ? heldBudget_ : 2 * std::max(outputBytes(), canvasBytes), heldIdle_, false);
}

// Lets idle copies go, longest unused first, until the total fits the budget. Copies in recent use
// count towards the total but are not candidates, so it can end above the budget. With fineOnly,
// only copies above scale 1 count.
void Renderer::shedIdle(size_t budget, int64_t idleFrames, bool fineOnly) {
    size_t held = 0;
    idle_.clear();
    for (auto it = sprites_.begin(); it != sprites_.end(); ++it) {
        const SpriteTexture& t = it->second;
        if (!t.tex || (fineOnly && t.scale <= 1)) continue;
        held += t.bytes;
        // With fineOnly the coarsest copy held of a path is not a candidate, so each candidate
        // still has one to stand in for it, even after others in the list have gone.
        if (frame_ - t.lastUsed > idleFrames && (!fineOnly || coarserHeld(it))) idle_.push_back(it);
    }
    if (held <= budget) return;
    std::sort(idle_.begin(), idle_.end(), [](SpriteEntry a, SpriteEntry b) { return a->second.lastUsed < b->second.lastUsed; });
    // Erasing from the map leaves its other iterators valid, so the rest of the list can still be
    // followed. Holding 6, 5 and 4 against a budget of 10, dropping an idle 5 is enough and the
    // loop stops.
    for (SpriteEntry it : idle_) {
        if (held <= budget) break;
        held -= std::min(held, it->second.bytes);
        letGo(it);
    }
}

// Trims text lines by bytes first, then by age and number. By default the byte budget is a quarter
// of the output picture, 921600 bytes at 720 x 1280.
void Renderer::evictText() {
    const size_t budget = textBudget_ ? textBudget_ : outputBytes() / 4;
    // The map cannot be empty here: textBytes_ is the sum of its entries and is above the budget,
    // so there is an oldest one to find.
    while (textBytes_ > budget) {
        auto oldest = std::min_element(text_.begin(), text_.end(),
                                       [](auto& a, auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        // If even the oldest line was used lately, so were the others; the budget is then exceeded
        // rather than lines on the screen being rendered again and again.
        if (frame_ - oldest->second.lastUsed <= textIdle_) break;
        if (oldest->second.tex) SDL_DestroyTexture(oldest->second.tex);
        textBytes_ -= oldest->second.bytes;
        text_.erase(oldest);
    }
    auto forgetOld = [this](auto& kept) {
        // Up to 64 entries are kept whatever their age, which saves the scan while there is little
        // to gain.
        if (kept.size() > 64)
            std::erase_if(kept, [this](const auto& e) { return frame_ - e.second.lastUsed > kTextKeepFrames; });
    };
    forgetOld(fits_);
    forgetOld(layouts_);
    if (text_.size() < 64) return;
    for (auto it = text_.begin(); it != text_.end();) {
        // The size is read anew at each step, so the number limit stops applying once enough are
        // gone: 1503 lines, none of them old, lose the first three in the map's order, however
        // lately used.
        bool old = frame_ - it->second.lastUsed > kTextKeepFrames || text_.size() > kTextMaxLines;
        if (old) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            textBytes_ -= it->second.bytes;
            it = text_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the text size that fitTextSize() finds for the item's box, measuring only when its text,
// font, sizes, spacing, box size or wrapping is new. The box's position is not in the key, so
// moving text keeps its fit.
float Renderer::fittedSize(const TextItem& it) {
    // Keyed by everything the fit reads; the key's buffer is kept, so a steady frame builds none.
    fitKey_.assign(it.text);
    fitKey_ += '\x1f';
    fitKey_ += it.style.font;
    // The raw bytes of the floats go into the key, so the slightest change of a value is a new
    // entry.
    for (float v : {it.style.size, it.style.lineSpacing, it.minSize, it.box.w, it.box.h, it.wrap ? 1.0f : 0.0f})
        fitKey_.append(reinterpret_cast<const char*>(&v), sizeof v);
    auto found = fits_.find(fitKey_);
    if (found == fits_.end())
        found = fits_.emplace(fitKey_, Fit{fitTextSize(it.text, it.style, it.box.w, it.box.h, it.wrap, it.minSize), 0}).first;
    found->second.lastUsed = frame_;
    return found->second.size;
}

// Breaks the text into lines for one font size and caches the result. The style passed is the
// fitted one, so its size may differ from the item's. The pointer holds until evictText(); null
// means no font, which is not cached and is asked for again at the next draw.
const Renderer::Layout* Renderer::layout(const TextItem& it, const TextStyle& style, int px) {
    const float wrapWidth = it.wrap ? it.box.w : 0.0f;
    layoutKey_.assign(it.text);
    layoutKey_ += '\x1f';
    layoutKey_ += style.font;
    layoutKey_.append(reinterpret_cast<const char*>(&px), sizeof px);
    for (float v : {style.size, wrapWidth}) layoutKey_.append(reinterpret_cast<const char*>(&v), sizeof v);
    if (auto found = layouts_.find(layoutKey_); found != layouts_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    MeasureFont mf;
    mf.font = fonts::trial(style.font, px);
    mf.pixelSize = px;
    // Local units per glyph pixel: a size of 32 rendered at 64 pixels gives 0.5, so widths
    // measured in pixels compare with the wrap width.
    mf.scale = style.size / float(px);
    if (!mf.font) return nullptr;
    Layout lay;
    lay.lines = wrapLines(mf, it.text, wrapWidth);
    lay.lineSkip = TTF_FontLineSkip(mf.font);
    lay.height = TTF_FontHeight(mf.font);
    lay.lastUsed = frame_;
    return &layouts_.emplace(layoutKey_, std::move(lay)).first->second;
}

// Limits drawing to the canvas and, if given, the item's clip. False means nothing would be
// visible; the earlier clip then stays set, so the caller must skip the item.
bool Renderer::setClip(const std::optional<Rect>& clip, const Affine& spaceToOut, const FrameView& view) {
    const Letterbox& b = view.box;
    float x0 = b.offsetX, y0 = b.offsetY, x1 = b.offsetX + kDesignWidth * b.scale, y1 = b.offsetY + kDesignHeight * b.scale;
    if (clip) {
        const Rect& c = *clip;
        // All four corners are mapped because y is flipped and the map may rotate. SDL clips to
        // upright rectangles only, so a turned clip becomes the box around it.
        Vec2 p[4] = {spaceToOut.apply({c.x, c.y}), spaceToOut.apply({c.x + c.w, c.y}),
                     spaceToOut.apply({c.x + c.w, c.y + c.h}), spaceToOut.apply({c.x, c.y + c.h})};
        float cx0 = p[0].x, cx1 = p[0].x, cy0 = p[0].y, cy1 = p[0].y;
        for (auto& q : p) {
            cx0 = std::min(cx0, q.x);
            cx1 = std::max(cx1, q.x);
            cy0 = std::min(cy0, q.y);
            cy1 = std::max(cy1, q.y);
        }
        x0 = std::max(x0, cx0);
        y0 = std::max(y0, cy0);
        x1 = std::min(x1, cx1);
        y1 = std::min(y1, cy1);
    }
    // The edges are rounded, not the width, so clips that share an edge meet without gap or
    // overlap: 10.4 to 20.6 becomes 10 to 21, a width of 11.
    SDL_Rect r{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)) - int(std::lround(x0)),
               int(std::lround(y1)) - int(std::lround(y0))};
    if (r.w <= 0 || r.h <= 0) return false;
    SDL_RenderSetClipRect(sdl_, &r);
    return true;
}

// Tells whether each sprite in the list could be shown at some scale without being drawn within
// the frame. Sprites that do not load are passed over, as waiting for them would not end. Nothing
// is uploaded here.
bool Renderer::artReady(const DrawList& list) {
    for (const DrawItem& item : list.items()) {
        const auto* it = std::get_if<SpriteItem>(&item);
        if (!it || it->sprite.empty() || standIn(it->sprite)) continue;
        const SpriteData* own = spriteShape(it->sprite);
        if (!own || own->image.empty()) continue;
        if (!spriteReadyAtSomeScale(it->sprite)) return false;
    }
    return true;
}

void Renderer::clear(const FrameView& view) {
    const Letterbox& b = view.box;
    // The canvas fill below obeys the clip, so one left set would cut it.
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_Color bars = toSdl(view.bars);
    // Colours replace what is there instead of blending; with alpha forced to 255, the frame
    // starts opaque.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(sdl_);
    SDL_Color bg = toSdl(view.background);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_FRect canvas{b.offsetX, b.offsetY, kDesignWidth * b.scale, kDesignHeight * b.scale};
    SDL_RenderFillRectF(sdl_, &canvas);
}

// Fills the whole output with the background colour, bars included.
void Renderer::clearToBackground(const FrameView& view) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_Color bg = toSdl(view.background);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(sdl_);
}

void Renderer::draw(const DrawList& list, const FrameView& view) {
    // Advanced before anything is drawn, since lookups stamp entries with it and eviction measures
    // their age against it.
    ++frame_;
    const int uploads = spriteUploads_;
    clear(view);
    const Letterbox& b = view.box;

    // Design pixels (y up) to output pixels (y down).
    const Affine toOut{b.scale, 0, 0, -b.scale, b.offsetX, b.offsetY + kDesignHeight * b.scale};
    // World items go through design space first. With scale 0.5, no offset and a canvas 1280 high,
    // design y 0 lands on output y 640 and y 1280 on output y 0.
    const Affine worldToOut = toOut * view.worldToDesign;
    for (size_t i : list.drawOrder()) {
        const DrawItem& item = list.items()[i];
        const Affine& spaceToOut = spaceOf(item) == Space::World ? worldToOut : toOut;
        std::visit(
            [&](const auto& it) {
                // The clip is given in the item's space, not in its own local units, so it is
                // mapped without the item's transform.
                if (!setClip(it.clip, spaceToOut, view)) return;
                Affine m = spaceToOut * it.transform;
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, SpriteItem>) drawSprite(it, m);
                else if constexpr (std::is_same_v<T, TextItem>) drawText(it, m);
                else drawRect(it, m);
            },
            item);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    // Order matters from here on: textures may go only once the items are drawn, and sprites let
    // go in this frame must be queued before drawLetGoAgain() looks at the queue.
    evictText();
    fonts::endFrame();
    evictUnusedSprites();
    drawLetGoAgain(spriteUploads_ != uploads);
}

void Renderer::drawSprite(const SpriteItem& it, const Affine& m0) {
    SDL_Texture* tex = nullptr;
    const SpriteTexture* st = nullptr;
    if (!it.sprite.empty()) {
        const SpriteData* own = spriteShape(it.sprite);
        if (!own || own->image.empty()) return;
        // Output pixels per sprite pixel: the corners for a sliced sprite, the stretch otherwise.
        float perPixel = it.sliced && own->border
                             ? meanScale(m0) * it.borderScale
                             : std::max(Vec2{m0.a * it.size.x, m0.b * it.size.x}.length() / float(own->image.width),
                                        Vec2{m0.c * it.size.y, m0.d * it.size.y}.length() / float(own->image.height));
        // A sprite 100 pixels wide, drawn 50 units wide under a map that scales by 4, covers 200
        // output pixels, so perPixel is 2. The more stretched axis decides, so neither turns
        // blurry.
        st = sprite(it.sprite, spriteScaleFor(perPixel, own->maxScale));
        if (!st) return;
        tex = st->tex;
    }
    // Flips mirror the drawing about the object's origin, like a negative scale.
    const Affine m = m0 * Affine{it.flipX ? -1.0f : 1.0f, 0, 0, it.flipY ? -1.0f : 1.0f, 0, 0};
    // The pivot lies on the local origin: 0.5 of a width of 100 puts the left edge at -50.
    const Rect r{-it.pivot.x * it.size.x, -it.pivot.y * it.size.y, it.size.x, it.size.y};
    const SDL_Color c = toSdl(it.color);
    Batch batch(software_);
    // Only an unfilled, horizontal or vertical fill leaves a rectangle that can cut the patches;
    // with other methods the sprite is stretched whole.
    const bool sliced = it.sliced && st && st->border &&
                        (it.fill.method == FillMethod::None || it.fill.method == FillMethod::Horizontal ||
                         it.fill.method == FillMethod::Vertical);
    if (sliced) {
        // The fill of a sliced sprite cuts the patches with the filled part of the rectangle.
        geom::Triangles ft = geom::fillTriangles(it.fill);
        if (ft.empty()) return;
        // Starts inside out, so the first point sets all four bounds. They are fractions of the
        // rectangle: a fill reaching from 0 to 0.5 across a width of 200 keeps 100.
        float fx0 = 1, fy0 = 1, fx1 = 0, fy1 = 0;
        for (Vec2 p : ft) {
            fx0 = std::min(fx0, p.x);
            fy0 = std::min(fy0, p.y);
            fx1 = std::max(fx1, p.x);
            fy1 = std::max(fy1, p.y);
        }
        const Rect keep{r.x + fx0 * r.w, r.y + fy0 * r.h, (fx1 - fx0) * r.w, (fy1 - fy0) * r.h};
        for (const geom::Patch& p : geom::nineSlice(r, st->w, st->h, *st->border, it.borderScale)) {
            float x0 = std::max(p.local.x, keep.x), x1 = std::min(p.local.x + p.local.w, keep.x + keep.w);
            float y0 = std::max(p.local.y, keep.y), y1 = std::min(p.local.y + p.local.h, keep.y + keep.h);
            // Skips patches outside the filled part and also those without width or height, which
            // would divide by zero in u and v below.
            if (x1 <= x0 || y1 <= y0) continue;
            // Cutting a patch cuts its texture range in the same proportion, so the picture is
            // cropped, not squeezed. v runs against y because local y points up and texture rows
            // run down.
            auto u = [&](float x) { return p.uv.x + (x - p.local.x) / p.local.w * p.uv.w; };
            auto v = [&](float y) { return p.uv.y + (p.local.y + p.local.h - y) / p.local.h * p.uv.h; };
            const Vec2 q[6] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
            for (Vec2 k : q) batch.add(m, k, {u(k.x), v(k.y)}, c);
        }
    } else {
        for (Vec2 p : geom::fillTriangles(it.fill)) batch.add(m, {r.x + p.x * r.w, r.y + p.y * r.h}, {p.x, 1 - p.y}, c);
    }
    // The blend mode stays with the texture, which other items share, so it is set at each draw.
    // Without a texture SDL uses the renderer's own draw blend mode.
    if (tex) SDL_SetTextureBlendMode(tex, toSdl(it.blend));
    else SDL_SetRenderDrawBlendMode(sdl_, toSdl(it.blend));
    batch.flush(sdl_, tex);
}

void Renderer::drawQuad(SDL_Texture* tex, const Affine& m, Rect local, Color color, bool snap) {
    Batch batch(software_);
    SDL_Color c = toSdl(color);
    Affine mm = m;
    if (snap) {
        // Axis-aligned text lands on whole output pixels, which keeps glyphs sharp.
        Vec2 o = m.apply({local.x, local.y + local.h});
        // Only the translation changes, so the quad keeps its size: a top left corner at x 10.4
        // shifts the whole quad by -0.4.
        mm.tx += std::round(o.x) - o.x;
        mm.ty += std::round(o.y) - o.y;
    }
    const Vec2 q[6] = {{local.x, local.y}, {local.x + local.w, local.y}, {local.x + local.w, local.y + local.h},
                       {local.x, local.y}, {local.x + local.w, local.y + local.h}, {local.x, local.y + local.h}};
    const Vec2 uv[6] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 6; ++i) batch.add(mm, q[i], uv[i], c);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    batch.flush(sdl_, tex);
}

// Lays the text out in local units but renders its glyphs at output resolution. For each line the
// shadow goes down first, then the outline, then the fill, so each covers the one before.
void Renderer::drawText(const TextItem& it, const Affine& m) {
    if (it.text.empty() || it.style.color.a <= 0) return;
    const float k = meanScale(m);  // output pixels per local unit
    if (k <= 0) return;
    TextStyle style = it.style;
    // Shrinking to fit applies only with a minimum size set and a style size above it.
    if (it.minSize > 0 && style.size > it.minSize) style.size = fittedSize(it);
    // Glyphs are rendered at the output size (sharp), up to the font cache's largest size.
    const int px = std::min(int(std::lround(style.size * k)), 512);
    if (px < 1) return;
    const Layout* lay = layout(it, style, px);
    if (!lay) return;
    // Size 32 at 1.5 output pixels per unit renders at 48, and unit, 0.667, turns glyph pixels
    // back into local units. Where px is capped at 512, unit grows to match, so the text keeps its
    // size on the screen.
    const float unit = style.size / float(px);  // local units per glyph pixel
    const std::string fontName = style.font.empty() ? "regular" : style.font;
    const std::vector<std::string>& lines = lay->lines;
    const float lineStep = float(lay->lineSkip) * unit * style.lineSpacing;
    const float blockH = float(lay->height) * unit + float(lines.size() - 1) * lineStep;
    float top = it.box.y + it.box.h;
    // In a box from 0 to 200, a block of 136 starts at 168 and ends at 32, leaving 32 on either
    // side. y points up, so the loop lowers top for each line.
    if (it.valign == VAlign::Middle) top = it.box.y + (it.box.h + blockH) * 0.5f;
    else if (it.valign == VAlign::Bottom) top = it.box.y + blockH;
    const bool snap = axisAligned(m);
    // A thin outline still gets one glyph pixel instead of rounding away to nothing.
    const int outlinePx = style.outlineWidth > 0 ? std::max(1, int(std::lround(style.outlineWidth / unit))) : 0;
    const float ol = float(outlinePx) * unit;
    for (size_t i = 0; i < lines.size(); ++i, top -= lineStep) {
        const TextTexture* fill = textLine(fontName, px, 0, lines[i]);
        // The loop's step still lowers top, so a line without a picture keeps its place in the
        // block.
        if (!fill) continue;
        const float w = float(fill->w) * unit, h = float(fill->h) * unit;
        float x = it.box.x;
        if (it.halign == HAlign::Center) x = it.box.x + (it.box.w - w) * 0.5f;
        else if (it.halign == HAlign::Right) x = it.box.x + it.box.w - w;
        const Rect glyphs{x, top - h, w, h};
        const TextTexture* outline = outlinePx ? textLine(fontName, px, outlinePx, lines[i]) : nullptr;
        // The outline picture is bigger by the outline on every side.
        const Rect around = outline ? Rect{x - ol, top - float(outline->h) * unit + ol, float(outline->w) * unit, float(outline->h) * unit} : glyphs;
        // The shadow takes the outline's shape where there is one. Its alpha is multiplied by the
        // text's, so they fade together: 0.5 of 0.5 draws at 0.25.
        if (style.shadowColor.a > 0) {
            Color sc = style.shadowColor;
            sc.a *= style.color.a;
            Rect s = around;
            s.x += style.shadowOffset.x;
            s.y += style.shadowOffset.y;
            drawQuad(outline ? outline->tex : fill->tex, m, s, sc, snap);
        }
        if (outline) {
            Color oc = style.outlineColor;
            oc.a *= style.color.a;
            drawQuad(outline->tex, m, around, oc, snap);
        }
        drawQuad(fill->tex, m, glyphs, style.color, snap);
    }
}

void Renderer::drawRect(const RectItem& it, const Affine& m) {
    if (it.rect.w <= 0 || it.rect.h <= 0) return;
    const float k = meanScale(m);
    // Corner segments grow with the radius in output pixels: 20 pixels gives 10, within the limits
    // of 2 and 24.
    const int segs = std::clamp(int(it.cornerRadius * k / 2.0f), 2, 24);
    // Held to half the shorter side, so the inner rectangle cannot turn inside out.
    const float bw = std::clamp(it.borderWidth, 0.0f, std::min(it.rect.w, it.rect.h) * 0.5f);
    const Rect inner{it.rect.x + bw, it.rect.y + bw, it.rect.w - 2 * bw, it.rect.h - 2 * bw};
    // Radius 12 with a border of 4 leaves 8. Under a rounded outer corner the radius stays just
    // above 0, because the border pairs the two outlines point by point and needs them equally
    // long.
    const float innerRadius = it.cornerRadius > 0 ? std::max(it.cornerRadius - bw, 1e-4f) : 0.0f;
    std::vector<Vec2> outer = geom::roundedRect(it.rect, it.cornerRadius, segs);
    std::vector<Vec2> in = geom::roundedRect(inner, innerRadius, segs);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    Batch batch(software_);
    if (it.color.a > 0 && inner.w > 0 && inner.h > 0) {
        // With a border the fill stops at its inner edge, so a translucent border does not show
        // the fill beneath it.
        const std::vector<Vec2>& fillPoly = bw > 0 ? in : outer;
        const SDL_Color c = toSdl(it.color);
        Vec2 centre{inner.x + inner.w * 0.5f, inner.y + inner.h * 0.5f};
        // A fan around the centre covers the shape because a rounded rectangle is convex; the
        // modulo closes it from the last point to the first.
        for (size_t i = 0; i < fillPoly.size(); ++i) {
            batch.add(m, centre, {0, 0}, c);
            batch.add(m, fillPoly[i], {0, 0}, c);
            batch.add(m, fillPoly[(i + 1) % fillPoly.size()], {0, 0}, c);
        }
    }
    if (bw > 0 && it.borderColor.a > 0 && in.size() == outer.size()) {
        const SDL_Color c = toSdl(it.borderColor);
        for (size_t i = 0; i < outer.size(); ++i) {
            size_t j = (i + 1) % outer.size();
            // Two triangles fill the strip between one outer edge and the inner edge opposite it.
            const Vec2 q[6] = {outer[i], outer[j], in[j], outer[i], in[j], in[i]};
            for (Vec2 p : q) batch.add(m, p, {0, 0}, c);
        }
    }
    batch.flush(sdl_, nullptr);
}

// Copies the drawn output into out, resized to the output's pixel size. On false the contents of
// out are not a usable picture.
bool Renderer::readPixels(Image& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        log::error(std::string("reading the frame back failed: ") + SDL_GetError());
        return false;
    }
    // The frame is opaque: bars and background are drawn first.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace sw::render
