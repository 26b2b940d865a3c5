// Pure geometry of drawing: partial fills, nine-slice patches, rounded rectangles. No SDL.
#pragma once
#include <vector>

#include "platform/art/VectorArt.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace sw::render::geom {

// Triangles as consecutive triples of points in the unit square (0, 0) bottom left .. (1, 1).
using Triangles = std::vector<Vec2>;

// The part of the unit square a fill shows; the whole square for FillMethod::None. An amount
// <= 0 gives no triangles, >= 1 the whole square.
Triangles fillTriangles(const Fill& fill);
// Area of triangles (unit square = 1); tests and hit checks use it.
float area(const Triangles& t);
bool contains(const Triangles& t, Vec2 p);

// One patch of a nine-slice: where it goes (local units, y up) and which part of the image it
// shows (u right, v down, 0..1 of the image).
struct Patch {
    Rect local;
    Rect uv;  // x, y = u, v of the patch's top-left texel corner; w, h its extent
};
// Patches for a local rectangle showing an image of imgW x imgH pixels with a border in pixels;
// borderScale = local units per image pixel at the corners. Borders that do not fit shrink
// in proportion. Empty patches are left out.
std::vector<Patch> nineSlice(Rect local, int imgW, int imgH, const SliceBorder& border, float borderScale);

// The outline of a rounded rectangle, counter-clockwise from the bottom-left corner's arc;
// `segments` points per corner (>= 1). Radius is clamped to half the shorter side.
std::vector<Vec2> roundedRect(Rect r, float radius, int segments);

}  // namespace sw::render::geom
