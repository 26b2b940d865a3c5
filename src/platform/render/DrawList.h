// The frame's list of things to draw: sprites, text and rectangles submitted by any module.
//
// Units and axes (the same in the window and headless):
// - World space: world units, y up, x right, angles counter-clockwise in degrees. The main camera
//   (Camera.h) maps it to the screen: its orthographic size is half the visible world height.
// - Screen space: design pixels of the 720 x 1280 portrait design canvas, origin at the canvas'
//   BOTTOM-LEFT corner, y up (same handedness as the world, so one Affine serves both). The
//   window letterboxes the design canvas (Letterbox below); input converts window points back.
// - Every item carries an Affine from its local space into its space; geometry (a sprite's size,
//   a text box, a rectangle) is given in that local space.
//
// Drawing order: items are sorted by (layer, order) and then by submission order, so a module
// that submits in hierarchy order gets hierarchy order within equal keys. Sorting layers are
// named in assets/Settings/Display.json ("sortingLayers"); sortingLayerIndex() turns a name into
// its layer. Screen-space overlay canvases draw above the whole world: submit them with
// layer >= kOverlayLayer (kOverlayLayer + the canvas' own sorting order).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SortingLayerCache.h"
#include "platform/scene/Handle.h"

namespace sw {
class SceneObject;
}

namespace sw::render {

// Size of the design canvas, design pixels.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
// Layers from here on draw above every world layer (overlay canvases).
constexpr int kOverlayLayer = 1 << 20;

enum class Space : uint8_t {
    World,   // world units through the main camera
    Screen,  // design pixels, origin bottom left, y up
};

// An axis-aligned rectangle: x, y is its bottom-left corner (y up), w, h its size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// How a partly filled sprite is cut (progress bars, countdown rings).
enum class FillMethod : uint8_t {
    None,        // fully drawn
    Horizontal,  // origin 0 left, 1 right
    Vertical,    // origin 0 bottom, 1 top
    Radial90,    // around a corner; origin 0 bottom left, 1 top left, 2 top right, 3 bottom right
    Radial180,   // around an edge's middle; origin 0 bottom, 1 left, 2 top, 3 right
    Radial360,   // around the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

struct Fill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;    // 0..1 of the sprite shown
    int origin = 0;         // where the fill starts, per method (see FillMethod)
    bool clockwise = true;  // radial methods only
};

enum class Blend : uint8_t {
    Alpha,     // ordinary transparency
    Additive,  // adds light (sparks, glows)
};

// Every field of a sprite item but its art path: plain values, so a kept item is reset to its
// defaults by one copy while its path keeps its buffer.
struct SpriteLook {
    Space space = Space::World;
    Affine transform;               // local -> space
    Vec2 size{1, 1};                // local units; the sprite is stretched to it
    Vec2 pivot{0.5f, 0.5f};         // 0..1 of size, (0, 0) bottom left: the local origin sits here
    Color color = Color::white();   // tint, multiplied with the pixels; alpha fades
    bool flipX = false, flipY = false;
    int layer = 0, order = 0;
    std::optional<Rect> clip;       // in the item's space; nothing outside it is drawn
    Fill fill;
    Blend blend = Blend::Alpha;
    // Nine-slice: when the sprite has a border (SpriteData::border) the corners keep their
    // size and the edges stretch. borderScale = local units per sprite pixel for the corners
    // (1 for screen sprites at native size; 1/pixelsPerUnit in the world).
    bool sliced = false;
    float borderScale = 1.0f;
    ObjRef owner;                   // the scene object it stands for (dump, picking); may be none
};

struct SpriteItem : SpriteLook {
    // Art path ("Sprites/Items/apple"); empty draws a plain rectangle of `color`.
    std::string sprite;
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    // A font name from assets/Settings/Fonts.json ("regular", "bold", ...); empty: "regular".
    std::string font;
    float size = 32.0f;             // em size in local units (design pixels for screen text)
    Color color = Color::white();
    float lineSpacing = 1.0f;       // multiple of the font's line height
    // Outline drawn around the glyphs; width in local units, 0 = none.
    float outlineWidth = 0.0f;
    Color outlineColor{0, 0, 0, 1};
    // Drop shadow; offset in local units (y up: a negative y falls below), alpha 0 = none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{2, -2};
};

struct TextItem {
    std::string text;               // UTF-8; '\n' breaks a line
    Space space = Space::Screen;
    Affine transform;               // local -> space
    Rect box;                       // local units; the text is aligned inside it
    TextStyle style;
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;              // break lines at word boundaries to fit box.w
    // Shrinks the size (down to minSize) until the text fits the box; 0 = off.
    float minSize = 0.0f;
    int layer = 0, order = 0;
    std::optional<Rect> clip;
    ObjRef owner;
};

struct RectItem {
    Space space = Space::Screen;
    Affine transform;
    Rect rect;                      // local units
    Color color = Color::white();
    float cornerRadius = 0.0f;      // local units
    // Border drawn inside the edge; width in local units, 0 = none.
    float borderWidth = 0.0f;
    Color borderColor{0, 0, 0, 1};
    int layer = 0, order = 0;
    std::optional<Rect> clip;
    ObjRef owner;
};

using DrawItem = std::variant<SpriteItem, TextItem, RectItem>;

int layerOf(const DrawItem& item);
int orderOf(const DrawItem& item);
Space spaceOf(const DrawItem& item);

// The list keeps its items' storage from frame to frame: clear() only forgets how many there are,
// and the add*() calls hand back a kept item of that kind reset to its defaults (its strings keep
// their buffers). Sources that fill the items they get this way allocate nothing in steady state.
class DrawList {
public:
    SpriteItem& addSprite() { return next<SpriteItem>(); }
    TextItem& addText() { return next<TextItem>(); }
    RectItem& addRect() { return next<RectItem>(); }
    void add(SpriteItem item) { addSprite() = std::move(item); }
    void add(TextItem item) { addText() = std::move(item); }
    void add(RectItem item) { addRect() = std::move(item); }
    // Takes back the item added last (a source that finds it has nothing to draw after all).
    void dropLast() {
        if (count_) --count_;
    }
    void clear() { count_ = 0; }
    // Room for n items whatever their kinds and places: a list of up to n items allocates
    // nothing, even the first time it gets that long.
    void keepRoom(size_t n);
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // In submission order.
    std::span<const DrawItem> items() const { return {items_.data(), count_}; }
    // Indices into items() in drawing order: (layer, order, submission), back to front. Valid
    // until the list changes.
    const std::vector<size_t>& drawOrder() const;

private:
    template <class T> T& next();
    template <class T> std::vector<T>& spares();

    std::vector<DrawItem> items_;
    size_t count_ = 0;
    // Items of one kind moved out of a slot that another kind took, kept for their storage.
    std::vector<SpriteItem> spareSprites_;
    std::vector<TextItem> spareTexts_;
    std::vector<RectItem> spareRects_;
    mutable std::vector<size_t> order_;
};

// Sources fill the frame's list when the renderer collects it (after the scene has settled, every
// frame, also headless). The SpriteRenderer, Camera and ParticleSystem components have theirs;
// the user-interface canvases add one. Returns an id for removeDrawSource.
using DrawSource = std::function<void(DrawList&)>;
int addDrawSource(std::string name, int order, DrawSource source);
void removeDrawSource(int id);
// Runs every source, lowest order first, into a cleared list.
void collect(DrawList& out);
// The same into the list lastFrame() returns (the frame loop's drawing), keeping its storage.
void collectFrame();

// The list the renderer drew last (the dump reads its text items; tests read it).
const DrawList& lastFrame();
// Room in the frame's list for n items (DrawList::keepRoom).
void keepFrameRoom(size_t n);
void setLastFrame(DrawList list);

// Where a scene object's sprite or particles draw. Objects under a user-interface canvas are
// placed by the canvas: the user-interface module installs a resolver; without one (or when it
// answers nothing) an object draws in world space with its world matrix.
struct Placement {
    Space space = Space::World;
    Affine toSpace;                 // applied after the object's world matrix
    int layer = 0;                  // added to the renderer's own layer
    int order = 0;                  // added to the renderer's own order
    std::optional<Rect> clip;       // in `space`
};
using PlacementResolver = std::function<std::optional<Placement>(const SceneObject&)>;
void setPlacementResolver(PlacementResolver resolver);
Placement placementOf(const SceneObject& obj);


// Preferred size of a text at a style, in the style's units: the width of the widest line and
// the height of all lines (glyphs only: an outline adds its width on each side, a shadow its offset). wrapWidth > 0 breaks lines at word boundaries to fit it. Works
// without a window (SDL_ttf only).
Vec2 measureText(const std::string& text, const TextStyle& style, float wrapWidth = 0.0f);
// The lines that a text breaks into (wrapWidth as measureText).
std::vector<std::string> wrapText(const std::string& text, const TextStyle& style, float wrapWidth);
// The size a text shrunk to fit a box of boxW x boxH is drawn at: the style's size, or less in
// steps of 1 down to minSize, the first at which it fits (wrapped at boxW when wrap). Measured as
// measureText does, but with the fonts of fonts::trial, so the sizes tried open no face each.
float fitTextSize(const std::string& text, const TextStyle& style, float boxW, float boxH, bool wrap, float minSize);

}  // namespace sw::render
