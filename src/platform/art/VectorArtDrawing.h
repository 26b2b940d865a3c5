// Inside the vector-art module only: the drawing of one sprite document, shared by its parts
// (field readers and colours, paths, paints, layers and effects, documents). A bad field throws
// BadField, which rasterizeSprite turns into its error text.
#pragma once
#include <cairo.h>

#include <map>
#include <numbers>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/art/Procedural.h"

namespace sw::art::drawing {

using nlohmann::json;

// Canvas size limit (pixels each way) and the deepest nesting of groups.
constexpr int kMaxCanvas = 4096;
constexpr int kMaxDepth = 16;
// Procedural paints are sampled pixel by pixel, by far the slowest drawing there is: one sprite
// may sample this many canvas pixels at scale 1 (a full screen's background takes under a quarter).
constexpr double kMaxPatternPixels = 2048.0 * 2048.0;
// cairo splits arcs and round strokes into pieces whose number grows with their size on the canvas:
// a typo such as a radius of 1e30 (or groups scaled by millions) takes minutes or never ends. No
// radius or stroke width may reach past this many canvas pixels (250 of the largest canvas).
constexpr double kMaxReach = 1e6;
// Repeats multiply through nested groups (256 to the 16th), and each group, shadow, glow, blend or
// opacity draws through a pass the size of the canvas: a sprite may draw this many layers, and
// make passes over this many canvas pixels at scale 1 (the largest shipped sprites use 121 layers
// and 6.5 million pixels).
constexpr int kMaxLayerDraws = 4096;
constexpr double kMaxPassPixels = 16 * 2048.0 * 2048.0;

struct BadField {
    std::string message;
};

[[noreturn]] inline void fail(const std::string& where, const std::string& what) { throw BadField{where + ": " + what}; }

inline std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
inline std::string index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

inline const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

struct Vec2 {
    double x = 0, y = 0;
};

// The drawing state shared by every layer of one document.
struct Context {
    int width = 0;
    int height = 0;
    std::map<std::string, Rgba> palette;
    // Added to every paint's seed, so a variant can reshuffle its base's grain and noise.
    uint32_t seedOffset = 0;
    // Canvas pixels per drawing pixel (crisp copies for magnified drawing); effects in pixels follow it.
    double scale = 1;
    // What is left of the sprite's procedural sampling, and the first paint that found too little.
    struct PatternBudget {
        double pixels = 0;
        std::string overrun;
    };
    PatternBudget* patterns = nullptr;
    // What is left of the sprite's layer draws and canvas passes (kMaxLayerDraws, kMaxPassPixels).
    struct LayerBudget {
        int draws = 0;
        double passPixels = 0;
    };
    LayerBudget* layers = nullptr;
};

// Field readers (VectorArtFields.cpp): a missing field without a fallback, or one of the wrong
// type, fails naming it.
double number(const json& v, const std::string& where);
double number(const json& obj, const std::string& path, const char* key);
double number(const json& obj, const std::string& path, const char* key, double fallback);
std::string text(const json& obj, const std::string& path, const char* key, const char* fallback);
Vec2 point(const json& v, const std::string& where);
Vec2 point(const json& obj, const std::string& path, const char* key, std::optional<Vec2> fallback = {});
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or "$name" of the document's palette.
Rgba color(const json& v, const std::string& where, const Context& ctx);
Rgba color(const json& obj, const std::string& path, const char* key, const Context& ctx, std::optional<Rgba> fallback = {});

// Paths (VectorArtPaths.cpp): a positive number field; the path of a shape layer of this type,
// false when the type is not a shape.
double positive(const json& obj, const std::string& path, const char* key);
// `length` of the current drawing units, checked against kMaxReach under the current transform.
double onCanvas(cairo_t* cr, double length, const std::string& where);
bool shapePath(cairo_t* cr, const json& shape, const std::string& path, const std::string& type);

// Paints (VectorArtPaints.cpp): a fill or stroke paint as the source.
void setPaint(cairo_t* cr, const json& paint, const std::string& path, const Context& ctx, bool forStroke);

// Layers (VectorArtLayers.cpp): one layer with its transform, clip, blend, opacity and effects.
void drawLayer(cairo_t* cr, const json& layer, const std::string& path, const Context& ctx, int depth);

}  // namespace sw::art::drawing
