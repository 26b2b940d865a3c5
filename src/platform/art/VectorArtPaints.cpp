// Paints of sprite layers: flat colours, gradients and the procedural patterns.
#include "platform/art/VectorArtDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw::art::drawing {

namespace {

// Turns the JSON description of a paint into the current source of a cairo context. setPaint picks
// the kind: a string is a flat colour, gradients become cairo patterns filled in by stops, and
// wood grain and noise are colour fields that proceduralSource samples into an image. That
// sampling covers only the visible part of the current path, so the path, the clip, the matrix and
// any stroke settings must be in place before setPaint is called. Sampled pixels are charged to a
// budget shared through ctx.patterns.
cairo_pattern_t* stops(cairo_pattern_t* pattern, const json& paint, const std::string& path, const Context& ctx) {
    const json* s = member(paint, "stops");
    if (!s || !s->is_array() || s->size() < 2) {
        // The pattern belongs to this method until it is returned, so it is released on the
        // failure routes, here and in the catch below.
        cairo_pattern_destroy(pattern);
        fail(join(path, "stops"), "expected at least 2 stops");
    }
    try {
        for (size_t i = 0; i < s->size(); ++i) {
            const json& stop = (*s)[i];
            std::string where = index(join(path, "stops"), i);
            double offset;
            Rgba c;
            // An array of two is [offset, colour]. Anything else is read as a colour and placed by
            // its index, whatever the offsets of its neighbours.
            if (stop.is_array() && stop.size() == 2) {
                offset = number(stop[0], index(where, 0));
                c = color(stop[1], index(where, 1), ctx);
            } else {
                // Even spacing: three stops land on 0, 0.5 and 1. The check for two stops above
                // keeps the divisor from being zero.
                offset = double(i) / double(s->size() - 1);
                c = color(stop, where, ctx);
            }
            cairo_pattern_add_color_stop_rgba(pattern, std::clamp(offset, 0.0, 1.0), c.r, c.g, c.b, c.a);
        }
    } catch (...) {
        cairo_pattern_destroy(pattern);
        throw;
    }
    return pattern;
}

// One axis of the sampled box: the part of [lo, hi] inside [clipLo, clipHi], starting on the grid
// the whole extent would use (so a path larger than the canvas samples the same points).
void visiblePart(double& lo, double& hi, double clipLo, double clipHi, double scale) {
    // With lo = 0, clipLo = 10.3 and scale 2, 20 whole samples are skipped and lo becomes 10,
    // still on the grid and just before the clip.
    if (clipLo > lo) {
        double skip = std::floor((clipLo - lo) * scale);
        // Far off the canvas the grid is lost in rounding anyway.
        lo = skip < 1e6 ? lo + skip / scale : clipLo;
    }
    hi = std::min(hi, clipHi);
}

// Samples a colour field at device resolution over the visible part of the current path and makes
// it the source, so the pattern follows the layer's transform like any other paint. Past the
// sprite's sampling budget the paint is the flat `fallback` colour instead.
template <class Field>
void proceduralSource(cairo_t* cr, Field&& field, bool forStroke, const Context& ctx, const std::string& path,
                      const Rgba& fallback) {
    // The extents come back in the layer's units, not pixels. For strokes they include the line
    // width, joins and caps set on cr.
    double x0, y0, x1, y1, cx0, cy0, cx1, cy1;
    if (forStroke)
        cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    else
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Pixels per unit as the root of the area factor: a stretch of 2 by 8 gives 4. The limits keep
    // extreme transforms from making the sampling absurdly coarse or fine.
    double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    scale = std::clamp(scale, 0.05, 8.0);
    visiblePart(x0, x1, cx0, cx1, scale);
    visiblePart(y0, y1, cy0, cy1, scale);
    // Written with negations so that a NaN extent also ends up here. It returns before the budget
    // is charged.
    if (!(x1 > x0) || !(y1 > y0)) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);  // nothing of it shows
        return;
    }
    // The 2 extra samples are a margin of one on either side for the bilinear filter; 10 units at
    // scale 2 give 22. The origin moves back by one sample below to match.
    int w = std::clamp(int(std::ceil((x1 - x0) * scale)) + 2, 1, kMaxCanvas);
    int h = std::clamp(int(std::ceil((y1 - y0) * scale)) + 2, 1, kMaxCanvas);
    if (ctx.patterns) {
        double pixels = double(w) * double(h);
        if (pixels > ctx.patterns->pixels) {
            // Only the first overrun is reported. The budget isn't reduced for it, so a smaller
            // pattern later may still fit.
            if (ctx.patterns->overrun.empty())
                ctx.patterns->overrun = path + ": the sprite's wood grain and noise cover more than 2048 x 2048 "
                                               "pixels in all; this one is drawn in its first colour";
            cairo_set_source_rgba(cr, fallback.r, fallback.g, fallback.b, fallback.a);
            return;
        }
        ctx.patterns->pixels -= pixels;
    }
    x0 -= 1.0 / scale;
    y0 -= 1.0 / scale;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(j) * size_t(stride));
        for (int i = 0; i < w; ++i) {
            // Samples at pixel centres. For a box starting at 0 with scale 2, the margin puts x0
            // at -0.5, so pixel 1 samples 0.25.
            Rgba c = field(x0 + (i + 0.5) / scale, y0 + (j + 0.5) / scale);
            double a = std::clamp(c.a, 0.0, 1.0);
            // ARGB32 wants colours multiplied by alpha: full red at alpha 0.5 is stored as alpha
            // 128 and red 128.
            auto ch = [&](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255.0)); };
            row[i] = (uint32_t(std::lround(a * 255.0)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(surf);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surf);
    // The pattern holds its own reference, so the surface lives on until the pattern goes.
    cairo_surface_destroy(surf);
    cairo_matrix_t pm;
    // A pattern matrix maps layer units to image pixels, the inverse of the sampling above: pixel
    // = (x - x0) * scale. With x0 = -0.5 and scale 2, x = 0.25 maps to 1.5, the centre of pixel 1.
    cairo_matrix_init_scale(&pm, scale, scale);
    cairo_matrix_translate(&pm, -x0, -y0);
    cairo_pattern_set_matrix(pattern, &pm);
    // Points beyond the image, as when its size was capped, take the colour of the nearest edge.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

// The minimum count is what lets callers index the first colours without checking again.
std::vector<Rgba> colorList(const json& paint, const std::string& path, const Context& ctx, size_t minCount) {
    const json* list = member(paint, "colors");
    if (!list || !list->is_array() || list->size() < minCount)
        fail(join(path, "colors"), "expected at least " + std::to_string(minCount) + " colours");
    std::vector<Rgba> out;
    for (size_t i = 0; i < list->size(); ++i) out.push_back(color((*list)[i], index(join(path, "colors"), i), ctx));
    return out;
}

uint32_t seedOf(const json& paint, const std::string& path, const Context& ctx) {
    double s = number(paint, path, "seed", 1);
    // Checked before the cast, since converting a double outside the range of uint32_t is
    // undefined. The sum with ctx.seedOffset wraps around at 32 bits.
    if (s < 0 || s > 4294967295.0) fail(join(path, "seed"), "expected 0..4294967295");
    return uint32_t(s) + ctx.seedOffset;
}

}  // namespace

// forStroke matters only to the procedural paints, which then measure the outline instead of the
// filled area.
void setPaint(cairo_t* cr, const json& paint, const std::string& path, const Context& ctx, bool forStroke) {
    if (paint.is_string()) {
        Rgba c = color(paint, path, ctx);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        return;
    }
    if (!paint.is_object()) fail(path, "expected a colour string or a paint object");
    std::string type = text(paint, path, "type", nullptr);
    if (type == "linear") {
        // Points are read before the pattern is created, so a bad one leaves nothing to release.
        // Coordinates are the layer's.
        Vec2 a = point(paint, path, "from"), b = point(paint, path, "to");
        cairo_pattern_t* p = stops(cairo_pattern_create_linear(a.x, a.y, b.x, b.y), paint, path, ctx);
        cairo_set_source(cr, p);
        // cr took its own reference when the source was set; this drops ours.
        cairo_pattern_destroy(p);
    } else if (type == "radial") {
        Vec2 c = point(paint, path, "center");
        double r = positive(paint, path, "radius");
        // The focus circle is where offset 0 lies and the outer circle offset 1. Without "focus"
        // the two are concentric.
        Vec2 f = point(paint, path, "focus", c);
        double fr = number(paint, path, "focusRadius", 0);
        cairo_pattern_t* p = stops(cairo_pattern_create_radial(f.x, f.y, fr, c.x, c.y, r), paint, path, ctx);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    } else if (type == "woodGrain") {
        art::WoodGrain wood;
        Vec2 c = point(paint, path, "center");
        wood.centerX = c.x;
        wood.centerY = c.y;
        wood.radius = positive(paint, path, "radius");
        // positive accepts zero, so zero is ruled out separately.
        if (wood.radius <= 0) fail(join(path, "radius"), "must be positive");
        wood.rings = number(paint, path, "rings", 10);
        if (wood.rings <= 0 || wood.rings > 200) fail(join(path, "rings"), "expected 0..200");
        wood.wobble = number(paint, path, "wobble", 0.6);
        wood.fiber = number(paint, path, "fiber", 0.25);
        wood.seed = seedOf(paint, path, ctx);
        // Two colours are used, light then dark; further ones are parsed but have no effect.
        std::vector<Rgba> colors = colorList(paint, path, ctx, 2);
        wood.light = colors[0];
        wood.dark = colors[1];
        if (member(paint, "heart")) {
            wood.hasHeart = true;
            wood.heart = color(paint, path, "heart", ctx);
            wood.heartRadius = number(paint, path, "heartRadius", 0.3);
        }
        // The lambda may capture locals by reference because sampling finishes before
        // proceduralSource returns.
        proceduralSource(cr, [&](double x, double y) { return wood.colorAt(x, y); }, forStroke, ctx, path, wood.light);
    } else if (type == "noise") {
        std::vector<Rgba> colors = colorList(paint, path, ctx, 2);
        double scale = number(paint, path, "scale", 8);
        if (scale <= 0) fail(join(path, "scale"), "must be positive");
        // Clamped as a double, then truncated: 3.7 gives 3 octaves.
        int octaves = int(std::clamp(number(paint, path, "octaves", 3), 1.0, 8.0));
        double contrast = number(paint, path, "contrast", 1);
        Vec2 stretch = point(paint, path, "stretch", Vec2{1, 1});
        // Scale and stretch divide the coordinates below, so neither may be zero. Larger values
        // make larger features.
        if (stretch.x <= 0 || stretch.y <= 0) fail(join(path, "stretch"), "must be positive");
        uint32_t seed = seedOf(paint, path, ctx);
        proceduralSource(
            cr,
            [&](double x, double y) {
                double n = art::fractalNoise(seed, x / (scale * stretch.x), y / (scale * stretch.y), octaves);
                // Contrast spreads values about the middle: 0.6 at contrast 2 becomes 0.7, and
                // contrast 0 leaves a flat 0.5.
                n = std::clamp((n - 0.5) * contrast + 0.5, 0.0, 1.0);
                double seg = n * double(colors.size() - 1);
                // With three colours, n = 0.75 gives seg = 1.5, halfway between the second and
                // third. The cap on k keeps k + 1 in range at n = 1, where the weight is 1.
                size_t k = std::min(size_t(seg), colors.size() - 2);
                return art::mix(colors[k], colors[k + 1], seg - double(k));
            },
            forStroke, ctx, path, colors[0]);
    } else {
        fail(join(path, "type"), "unknown paint \"" + type + "\" (solid colour, linear, radial, woodGrain, noise)");
    }
}

}  // namespace sw::art::drawing
