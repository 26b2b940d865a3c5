// Layers of a sprite: transforms, clips, blend modes, groups, effects and their blur.
#include "platform/art/VectorArtDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw::art::drawing {

namespace {

// Draws a JSON layer, and through groups its nested layers, onto a cairo context. drawLayer checks
// the layer, applies its transform and expands repeats. Each copy goes to drawLayerOnce, which
// paints a plain shape straight onto the target, or builds the layer on an offscreen canvas and
// composites it once with its glow and shadow. Groups call back into drawLayer with that offscreen
// canvas as the target. The counters behind ctx.layers are shared by the whole recursion and count
// down. The transform must be set before clip and paint, whose coordinates are the layer's own.
cairo_operator_t blendMode(const std::string& name, const std::string& where) {
    // Built once, on the first call; names match exactly, case included. "erase" ignores the
    // layer's colour and uses its alpha to remove what is already on the target.
    static const std::map<std::string, cairo_operator_t> modes = {
        {"normal", CAIRO_OPERATOR_OVER},       {"multiply", CAIRO_OPERATOR_MULTIPLY},
        {"screen", CAIRO_OPERATOR_SCREEN},     {"overlay", CAIRO_OPERATOR_OVERLAY},
        {"add", CAIRO_OPERATOR_ADD},           {"softLight", CAIRO_OPERATOR_SOFT_LIGHT},
        {"hardLight", CAIRO_OPERATOR_HARD_LIGHT}, {"darken", CAIRO_OPERATOR_DARKEN},
        {"lighten", CAIRO_OPERATOR_LIGHTEN},   {"atop", CAIRO_OPERATOR_ATOP},
        {"erase", CAIRO_OPERATOR_DEST_OUT},
    };
    auto it = modes.find(name);
    if (it == modes.end()) fail(where, "unknown blend \"" + name + "\"");
    return it->second;
}

// Changes the matrix of cr and leaves it changed, so callers wrap the call in cairo_save and
// cairo_restore. It serves both layers and clip shapes.
void applyTransform(cairo_t* cr, const json& layer, const std::string& path) {
    const json* t = member(layer, "transform");
    if (!t) return;
    std::string where = join(path, "transform");
    if (!t->is_object()) fail(where, "expected an object");
    Vec2 origin = point(*t, where, "origin", Vec2{});
    Vec2 move = point(*t, where, "translate", Vec2{});
    double rotate = number(*t, where, "rotate", 0);
    Vec2 scale{1, 1};
    // A single number scales both axes alike, a pair scales them separately. Negative factors are
    // accepted and mirror the drawing.
    if (const json* s = member(*t, "scale")) {
        if (s->is_number())
            scale.x = scale.y = number(*s, join(where, "scale"));
        else
            scale = point(*s, join(where, "scale"));
    }
    // Cairo applies the last call to the points first: move the origin to zero, scale, rotate,
    // then move back plus "translate". With origin (10, 10) and scale 2, the point (12, 10) lands
    // on (14, 10), and the origin itself stays put.
    cairo_translate(cr, origin.x + move.x, origin.y + move.y);
    cairo_rotate(cr, radians(rotate));
    // Must come before cairo_scale: a zero factor makes the matrix singular, which puts the cairo
    // context into an error state.
    if (scale.x == 0 || scale.y == 0) fail(join(where, "scale"), "must not be zero");
    cairo_scale(cr, scale.x, scale.y);
    cairo_translate(cr, -origin.x, -origin.y);
}

// Narrows the clip of cr to the clip shape. The clip stays until the caller restores cr or
// destroys it, and it intersects with a clip already set.
void applyClip(cairo_t* cr, const json& layer, const std::string& path) {
    const json* clip = member(layer, "clip");
    if (!clip) return;
    std::string where = join(path, "clip");
    if (!clip->is_object()) fail(where, "expected a shape object");
    // The clip's own transform lasts only while its path is built. Cairo keeps the path outside
    // the saved state and in device space, so the restore below brings back the layer's matrix
    // without moving or losing the outline.
    cairo_save(cr);
    applyTransform(cr, *clip, where);
    cairo_new_path(cr);
    bool evenOdd = shapePath(cr, *clip, where, text(*clip, where, "type", nullptr));
    cairo_restore(cr);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // cairo_clip has used up the path by now; the rule goes back to cairo's default so that an
    // even-odd clip doesn't leave its rule behind on cr.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Builds the path once and uses it twice, fill first and stroke over it, hence the _preserve
// calls. Without "fill" and "stroke" nothing is painted.
void drawShape(cairo_t* cr, const json& layer, const std::string& path, const std::string& type, const Context& ctx) {
    cairo_new_path(cr);
    bool evenOdd = shapePath(cr, layer, path, type);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (const json* fill = member(layer, "fill")) {
        setPaint(cr, *fill, join(path, "fill"), ctx, false);
        cairo_fill_preserve(cr);
    }
    if (const json* stroke = member(layer, "stroke")) {
        std::string where = join(path, "stroke");
        if (!stroke->is_object()) fail(where, "expected {\"color\": ..., \"width\": ...}");
        double width = number(*stroke, where, "width", 1);
        if (width < 0) fail(join(where, "width"), "must not be negative");
        // Width, join, cap and dash have to be set before setPaint below, because a procedural
        // paint measures the stroke's extents with them to decide which area to sample.
        cairo_set_line_width(cr, onCanvas(cr, width, join(where, "width")));
        std::string j = text(*stroke, where, "join", "round");
        if (j == "round")
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        else if (j == "miter")
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        else if (j == "bevel")
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        else
            fail(join(where, "join"), "expected round, miter or bevel");
        std::string cap = text(*stroke, where, "cap", "round");
        if (cap == "round")
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        else if (cap == "butt")
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        else if (cap == "square")
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        else
            fail(join(where, "cap"), "expected round, butt or square");
        // The lengths alternate between dash and gap, in the layer's units, starting with a dash.
        if (const json* dash = member(*stroke, "dash")) {
            if (!dash->is_array() || dash->empty()) fail(join(where, "dash"), "expected a list of lengths");
            std::vector<double> d;
            for (size_t i = 0; i < dash->size(); ++i) d.push_back(number((*dash)[i], index(join(where, "dash"), i)));
            cairo_set_dash(cr, d.data(), int(d.size()), 0);
        }
        const json* paint = member(*stroke, "color");
        if (!paint) fail(join(where, "color"), "missing (a colour or paint)");
        setPaint(cr, *paint, join(where, "color"), ctx, true);
        cairo_stroke_preserve(cr);
        // Back to solid lines, since this method doesn't save the state of cr itself.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // The preserved path would outlive even a cairo_restore, so it is cleared here.
    cairo_new_path(cr);
}

// Three box blurs of a single channel approximate a Gaussian of about `radius` pixels. Each pass
// reads a line from a copy of it and writes the line back in place: the same sums as blurring
// into a second canvas, with a line's room instead of a canvas'.
void blurChannel(std::vector<float>& a, int w, int h, double radius) {
    // Half-width of the averaging window. A radius of 6 gives r = 3, so a window of 7 samples. The
    // minimum of 1 means that even radius 0 would blur, which is why callers skip the call for a
    // blur of 0.
    int r = std::max(1, int(std::lround(radius / 2.0)));
    std::vector<float> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        int len = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            // Lets one loop serve both directions: i walks along row l when horizontal, down
            // column l otherwise.
            auto cell = [&](int i) -> float& { return horizontal ? a[size_t(l) * w + i] : a[size_t(i) * w + l]; };
            // The copy keeps the unblurred samples, which the sliding sum still has to subtract
            // after their cells have been overwritten.
            for (int i = 0; i < len; ++i) line[size_t(i)] = cell(i);
            double sum = 0;
            for (int i = -r; i <= r; ++i) sum += (i < 0 || i >= len) ? 0.0 : line[size_t(i)];
            for (int i = 0; i < len; ++i) {
                cell(i) = float(sum / (2 * r + 1));
                // Slides the window by one sample, so the cost per cell doesn't grow with the
                // radius.
                int add = i + r + 1, drop = i - r;
                if (add < len) sum += line[size_t(add)];
                if (drop >= 0) sum -= line[size_t(drop)];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so the shift works on
// either byte order. The caller must have flushed the surface.
float alphaAt(const unsigned char* data, int stride, int x, int y) {
    return float(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] >> 24) / 255.0f;
}

// Returns the alpha as floats of 0..1 in tightly packed rows of w, without the stride's padding.
// The flush makes cairo finish pending drawing before the bytes are read.
std::vector<float> alphaOf(cairo_surface_t* surf) {
    cairo_surface_flush(surf);
    int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
    int stride = cairo_image_surface_get_stride(surf);
    const unsigned char* data = cairo_image_surface_get_data(surf);
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = alphaAt(data, stride, x, y);
    return a;
}

// Turns a 0..1 channel into an 8-bit alpha mask; 0.5 becomes 128. The caller owns the surface and
// must destroy it.
cairo_surface_t* maskSurface(const std::vector<float>& a, int w, int h) {
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(m);
    unsigned char* data = cairo_image_surface_get_data(m);
    int stride = cairo_image_surface_get_stride(m);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[size_t(y) * stride + x] = uint8_t(std::lround(std::clamp(a[size_t(y) * w + x], 0.0f, 1.0f) * 255.0f));
    // Tells cairo that the pixels were written behind its back; without it, it may use stale
    // contents.
    cairo_surface_mark_dirty(m);
    return m;
}

// Settings of a shadow or inner glow, with lengths already in canvas pixels. The defaults stand
// for a layer without the effect.
struct Effect {
    bool on = false;
    Rgba color;
    Vec2 offset;
    double blur = 0;
};

Effect effect(const json& layer, const std::string& path, const char* key, const Context& ctx, Rgba fallbackColor) {
    Effect e;
    const json* v = member(layer, key);
    if (!v) return e;
    std::string where = join(path, key);
    if (!v->is_object()) fail(where, "expected an object");
    e.on = true;
    e.color = color(*v, where, "color", ctx, fallbackColor);
    e.offset = point(*v, where, "offset", Vec2{0, 0});
    // Effects are composited under an identity matrix, so lengths are scaled to the canvas here.
    // It also means the layer's own rotation or scale doesn't turn or stretch a shadow's offset.
    e.offset = {e.offset.x * ctx.scale, e.offset.y * ctx.scale};
    // The shadow reads "blur", the glow "width". Left out, either is 6, so 12 pixels at a
    // ctx.scale of 2; negative values become 0.
    e.blur = std::max(0.0, number(*v, where, key == std::string("shadow") ? "blur" : "width", 6)) * ctx.scale;
    return e;
}

// Draws one copy of a layer under the matrix already set on cr, and charges the shared budgets
// before doing the work.
void drawLayerOnce(cairo_t* cr, const json& layer, const std::string& path, const std::string& type,
                   const Context& ctx, int depth) {
    // Repeats multiply through groups: a group of 5 shapes repeated 10 times costs 10 + 50 = 60
    // draws. A null ctx.layers means no limit.
    if (ctx.layers && --ctx.layers->draws < 0)
        fail(path, "the sprite draws more than " + std::to_string(kMaxLayerDraws) + " layers, repeats included");
    bool group = type == "group";
    double opacity = std::clamp(number(layer, path, "opacity", 1), 0.0, 1.0);
    cairo_operator_t op = blendMode(text(layer, path, "blend", "normal"), join(path, "blend"));
    Effect shadow = effect(layer, path, "shadow", ctx, Rgba{0, 0, 0, 0.45});
    Effect glow = effect(layer, path, "innerGlow", ctx, Rgba{1, 1, 1, 0.6});
    // With nothing to composite, a shape can go straight to the target. A group can't, because its
    // children must blend with one another on an empty canvas first. With opacity below 1 a shape
    // needs the detour too, or its fill would show through its stroke.
    if (!group && opacity >= 1.0 && op == CAIRO_OPERATOR_OVER && !shadow.on && !glow.on) {
        cairo_save(cr);
        applyClip(cr, layer, path);
        drawShape(cr, layer, path, type, ctx);
        cairo_restore(cr);
        return;
    }
    // Offscreen pass at canvas size: the layer's own pixels, then effects, then one composite.
    if (ctx.layers && (ctx.layers->passPixels -= double(ctx.width) * ctx.height) < 0)
        fail(path, "the sprite's groups and effects make passes over more than 16 canvases of 2048 x 2048 pixels");
    // New image surfaces start fully transparent. Having the canvas size and the matrix of cr,
    // this one lines up with the target pixel for pixel.
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ctx.width, ctx.height);
    cairo_t* off = cairo_create(surf);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(off, &m);
    try {
        // Only the offscreen pixels are clipped. The shadow is made from the clipped result and
        // drawn on cr, so it may fall outside the layer's clip.
        applyClip(off, layer, path);
        if (group) {
            const json* children = member(layer, "layers");
            if (!children || !children->is_array()) fail(join(path, "layers"), "expected a list of layers");
            for (size_t i = 0; i < children->size(); ++i)
                drawLayer(off, (*children)[i], index(join(path, "layers"), i), ctx, depth + 1);
        } else {
            drawShape(off, layer, path, type, ctx);
        }
    } catch (...) {
        // Cairo objects have no destructors, so both are released by hand before the error travels
        // on.
        cairo_destroy(off);
        cairo_surface_destroy(surf);
        throw;
    }
    cairo_destroy(off);
    int w = ctx.width, h = ctx.height;
    if (glow.on && glow.blur > 0) {
        std::vector<float> inv = alphaOf(surf);
        // The inverse is 1 outside the shape and 0 inside; blurring it lets the outside bleed
        // inwards across the edge, which is the glow.
        for (float& v : inv) v = 1.0f - v;
        blurChannel(inv, w, h, glow.blur);
        // The alpha read again from the pass, unchanged meanwhile, rather than kept beside it.
        const unsigned char* data = cairo_image_surface_get_data(surf);
        const int stride = cairo_image_surface_get_stride(surf);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float& v = inv[size_t(y) * w + x];
                // The gain strengthens the glow near the edge: a blurred 0.5 becomes 0.8, and 0.7
                // is capped at 1. Multiplying by the alpha removes the part outside the shape.
                v = std::min(1.0f, v * 1.6f) * alphaAt(data, stride, x, y);
            }
        cairo_surface_t* mask = maskSurface(inv, w, h);
        cairo_t* g = cairo_create(surf);
        // ATOP recolours the layer but keeps its alpha, so the shadow below still gets the same
        // silhouette.
        cairo_set_operator(g, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(g, glow.color.r, glow.color.g, glow.color.b, glow.color.a);
        cairo_mask_surface(g, mask, 0, 0);
        cairo_destroy(g);
        cairo_surface_destroy(mask);
    }
    cairo_save(cr);
    // The offscreen surface and the masks are already in canvas pixels; the layer's matrix would
    // transform them a second time.
    cairo_identity_matrix(cr);
    if (shadow.on) {
        std::vector<float> a = alphaOf(surf);
        if (shadow.blur > 0) blurChannel(a, w, h, shadow.blur);
        cairo_surface_t* mask = maskSurface(a, w, h);
        // Painted before the blend mode is set, so that mode applies to the layer alone. The
        // opacity fades the shadow too: 0.45 at opacity 0.5 gives 0.225.
        cairo_set_source_rgba(cr, shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a * opacity);
        cairo_mask_surface(cr, mask, shadow.offset.x, shadow.offset.y);
        cairo_surface_destroy(mask);
    }
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, surf, 0, 0);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
    cairo_surface_destroy(surf);
}

}  // namespace

// Entry point for a layer, also called by drawLayerOnce for a group's children with a greater
// depth, which bounds the recursion.
void drawLayer(cairo_t* cr, const json& layer, const std::string& path, const Context& ctx, int depth) {
    if (depth > kMaxDepth) fail(path, "groups nested too deep");
    if (!layer.is_object()) fail(path, "expected a layer object");
    // Only the boolean true hides a layer; other types are ignored. A hidden layer costs no
    // budget, and its remaining fields aren't checked.
    const json* hidden = member(layer, "hidden");
    if (hidden && hidden->is_boolean() && hidden->get<bool>()) return;
    std::string type = text(layer, path, "type", nullptr);
    cairo_save(cr);
    applyTransform(cr, layer, path);
    // "repeat": draw the layer `count` times, turning by `angle` degrees about `origin` each time.
    if (const json* rep = member(layer, "repeat")) {
        std::string where = join(path, "repeat");
        if (!rep->is_object()) fail(where, "expected {\"count\": n, \"angle\": degrees, \"origin\": [x, y]}");
        double count = number(*rep, where, "count");
        if (count < 1 || count > 256) fail(join(where, "count"), "expected 1..256");
        // By default the copies share a full turn: a count of 6 puts them 60 degrees apart, at 0
        // to 300.
        double angle = number(*rep, where, "angle", 360.0 / count);
        Vec2 origin = point(*rep, where, "origin", Vec2{ctx.width / 2.0, ctx.height / 2.0});
        Vec2 step = point(*rep, where, "translate", Vec2{0, 0});
        for (int i = 0; i < int(count); ++i) {
            cairo_save(cr);
            // Each copy starts from the saved matrix, so turns and steps are multiples of i and
            // don't build up. The step is taken before the turn, in the layer's unturned axes: a
            // "translate" of (5, 0) moves copy 3 by 15 units.
            cairo_translate(cr, origin.x + step.x * i, origin.y + step.y * i);
            cairo_rotate(cr, radians(angle * i));
            cairo_translate(cr, -origin.x, -origin.y);
            // Opacity, blend and effects apply per copy, so overlapping copies blend with and cast
            // shadows on one another.
            drawLayerOnce(cr, layer, path, type, ctx, depth);
            cairo_restore(cr);
        }
    } else {
        drawLayerOnce(cr, layer, path, type, ctx, depth);
    }
    cairo_restore(cr);
}

}  // namespace sw::art::drawing
