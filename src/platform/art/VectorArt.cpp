#include "platform/art/VectorArt.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/art/Procedural.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#ifndef SPINWOOD_ASSET_DIR
#define SPINWOOD_ASSET_DIR "assets"
#endif

namespace sw {
namespace {

using nlohmann::json;
using art::Rgba;

constexpr int kMaxCanvas = 4096;
constexpr int kMaxDepth = 16;

// Thrown inside this file only and caught by rasterizeSprite.
struct BadField {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw BadField{where + ": " + what}; }

std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

double number(const json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(where, "expected a finite number");
    return d;
}

double number(const json& obj, const std::string& path, const char* key) {
    const json* v = member(obj, key);
    if (!v) fail(join(path, key), "missing (a number)");
    return number(*v, join(path, key));
}

double number(const json& obj, const std::string& path, const char* key, double fallback) {
    const json* v = member(obj, key);
    return v ? number(*v, join(path, key)) : fallback;
}

std::string text(const json& obj, const std::string& path, const char* key, const char* fallback) {
    const json* v = member(obj, key);
    if (!v) {
        if (!fallback) fail(join(path, key), "missing (a string)");
        return fallback;
    }
    if (!v->is_string()) fail(join(path, key), "expected a string");
    return v->get<std::string>();
}

struct Vec2 {
    double x = 0, y = 0;
};

Vec2 point(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) fail(where, "expected [x, y]");
    return {number(v[0], index(where, 0)), number(v[1], index(where, 1))};
}

Vec2 point(const json& obj, const std::string& path, const char* key, std::optional<Vec2> fallback = {}) {
    const json* v = member(obj, key);
    if (!v) {
        if (!fallback) fail(join(path, key), "missing ([x, y])");
        return *fallback;
    }
    return point(*v, join(path, key));
}

// The drawing state shared by every layer of one document.
struct Context {
    int width = 0;
    int height = 0;
    std::map<std::string, Rgba> palette;
    // Added to every paint's seed, so a variant can reshuffle its base's grain and noise.
    uint32_t seedOffset = 0;
    // Canvas pixels per drawing pixel (crisp copies for magnified drawing); effects in pixels follow it.
    double scale = 1;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool parseHex(const std::string& s, Rgba& out) {
    if (s.empty() || s[0] != '#') return false;
    std::string h = s.substr(1);
    if (h.size() == 3 || h.size() == 4) {
        std::string wide;
        for (char c : h) wide += std::string(2, c);
        h = wide;
    }
    if (h.size() != 6 && h.size() != 8) return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < h.size() / 2; ++i) {
        int hi = hexDigit(h[i * 2]), lo = hexDigit(h[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
    return true;
}

Rgba color(const json& v, const std::string& where, const Context& ctx) {
    if (!v.is_string()) fail(where, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or \"$name\"");
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '$') {
        auto it = ctx.palette.find(s.substr(1));
        if (it == ctx.palette.end()) fail(where, "unknown palette colour \"" + s + "\"");
        return it->second;
    }
    Rgba c;
    if (!parseHex(s, c)) fail(where, "bad colour \"" + s + "\" (expected \"#rrggbb\" or \"#rrggbbaa\")");
    return c;
}

Rgba color(const json& obj, const std::string& path, const char* key, const Context& ctx, std::optional<Rgba> fallback = {}) {
    const json* v = member(obj, key);
    if (!v) {
        if (!fallback) fail(join(path, key), "missing (a colour)");
        return *fallback;
    }
    return color(*v, join(path, key), ctx);
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// ---- geometry -------------------------------------------------------------------------------

void pathData(cairo_t* cr, const std::string& d, const std::string& where) {
    size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    auto readNumber = [&]() -> double {
        skip();
        size_t start = i;
        if (i < d.size() && (d[i] == '-' || d[i] == '+')) ++i;
        while (i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '.')) ++i;
        if (i < d.size() && (d[i] == 'e' || d[i] == 'E')) {
            ++i;
            if (i < d.size() && (d[i] == '-' || d[i] == '+')) ++i;
            while (i < d.size() && std::isdigit(static_cast<unsigned char>(d[i]))) ++i;
        }
        if (start == i) fail(where, "expected a number at character " + std::to_string(start));
        try {
            return std::stod(d.substr(start, i - start));
        } catch (...) {
            fail(where, "bad number at character " + std::to_string(start));
        }
    };
    char command = 0;
    double cx = 0, cy = 0, sx = 0, sy = 0;
    bool open = false;
    while (true) {
        skip();
        if (i >= d.size()) break;
        char c = d[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            command = c;
            ++i;
        } else if (!command) {
            fail(where, "path must start with a command (M)");
        }
        bool rel = std::islower(static_cast<unsigned char>(command));
        double ox = rel ? cx : 0, oy = rel ? cy : 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M': {
                double x = readNumber() + ox, y = readNumber() + oy;
                cairo_move_to(cr, x, y);
                cx = sx = x;
                cy = sy = y;
                open = true;
                // Further pairs after M are line segments.
                command = rel ? 'l' : 'L';
                break;
            }
            case 'L': {
                if (!open) fail(where, "L before M");
                double x = readNumber() + ox, y = readNumber() + oy;
                cairo_line_to(cr, x, y);
                cx = x;
                cy = y;
                break;
            }
            case 'H': {
                if (!open) fail(where, "H before M");
                cx = readNumber() + ox;
                cairo_line_to(cr, cx, cy);
                break;
            }
            case 'V': {
                if (!open) fail(where, "V before M");
                cy = readNumber() + oy;
                cairo_line_to(cr, cx, cy);
                break;
            }
            case 'C': {
                if (!open) fail(where, "C before M");
                double x1 = readNumber() + ox, y1 = readNumber() + oy;
                double x2 = readNumber() + ox, y2 = readNumber() + oy;
                double x = readNumber() + ox, y = readNumber() + oy;
                cairo_curve_to(cr, x1, y1, x2, y2, x, y);
                cx = x;
                cy = y;
                break;
            }
            case 'Q': {
                if (!open) fail(where, "Q before M");
                double qx = readNumber() + ox, qy = readNumber() + oy;
                double x = readNumber() + ox, y = readNumber() + oy;
                cairo_curve_to(cr, cx + 2.0 / 3.0 * (qx - cx), cy + 2.0 / 3.0 * (qy - cy), x + 2.0 / 3.0 * (qx - x),
                               y + 2.0 / 3.0 * (qy - y), x, y);
                cx = x;
                cy = y;
                break;
            }
            case 'Z': {
                cairo_close_path(cr);
                cx = sx;
                cy = sy;
                command = 0;
                break;
            }
            default: fail(where, std::string("unknown path command '") + command + "'");
        }
    }
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, const double r[4]) {
    // r: top left, top right, bottom right, bottom left; clamped so opposite corners fit.
    double lim = std::min(w, h) / 2.0;
    double tl = std::min(r[0], lim), tr = std::min(r[1], lim), br = std::min(r[2], lim), bl = std::min(r[3], lim);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - tr, y + tr, tr, -pi / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, pi / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, pi / 2, pi);
    cairo_arc(cr, x + tl, y + tl, tl, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void box(const json& shape, const std::string& path, double& x, double& y, double& w, double& h) {
    const json* b = member(shape, "box");
    if (!b) fail(join(path, "box"), "missing ([x, y, width, height])");
    if (!b->is_array() || b->size() != 4) fail(join(path, "box"), "expected [x, y, width, height]");
    std::string where = join(path, "box");
    x = number((*b)[0], index(where, 0));
    y = number((*b)[1], index(where, 1));
    w = number((*b)[2], index(where, 2));
    h = number((*b)[3], index(where, 3));
    if (w < 0 || h < 0) fail(where, "width and height must not be negative");
}

double positive(const json& obj, const std::string& path, const char* key) {
    double v = number(obj, path, key);
    if (v < 0) fail(join(path, key), "must not be negative");
    return v;
}

// Appends the outline of a shape to the current path; returns true when it fills even-odd.
bool shapePath(cairo_t* cr, const json& shape, const std::string& path, const std::string& type) {
    const double pi = std::numbers::pi;
    if (type == "circle") {
        Vec2 c = point(shape, path, "center");
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, positive(shape, path, "radius"), 0, 2 * pi);
        cairo_close_path(cr);
    } else if (type == "ring") {
        Vec2 c = point(shape, path, "center");
        double r = positive(shape, path, "radius"), inner = positive(shape, path, "inner");
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, r, 0, 2 * pi);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c.x, c.y, inner, 2 * pi, 0);
        cairo_close_path(cr);
        return true;
    } else if (type == "ellipse") {
        Vec2 c = point(shape, path, "center");
        Vec2 r = point(shape, path, "radii");
        if (r.x <= 0 || r.y <= 0) fail(join(path, "radii"), "must be positive");
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, r.x, r.y);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_close_path(cr);
        cairo_restore(cr);
    } else if (type == "rect") {
        double x, y, w, h;
        box(shape, path, x, y, w, h);
        cairo_rectangle(cr, x, y, w, h);
    } else if (type == "roundRect") {
        double x, y, w, h;
        box(shape, path, x, y, w, h);
        double r[4];
        const json* rv = member(shape, "radius");
        if (!rv) fail(join(path, "radius"), "missing (a number or [tl, tr, br, bl])");
        if (rv->is_array()) {
            if (rv->size() != 4) fail(join(path, "radius"), "expected [tl, tr, br, bl]");
            for (size_t i = 0; i < 4; ++i) r[i] = std::max(0.0, number((*rv)[i], index(join(path, "radius"), i)));
        } else {
            double all = std::max(0.0, number(*rv, join(path, "radius")));
            std::fill(r, r + 4, all);
        }
        roundedBox(cr, x, y, w, h, r);
    } else if (type == "polygon") {
        const json* pts = member(shape, "points");
        if (!pts || !pts->is_array() || pts->size() < 3) fail(join(path, "points"), "expected at least 3 [x, y] points");
        for (size_t i = 0; i < pts->size(); ++i) {
            Vec2 p = point((*pts)[i], index(join(path, "points"), i));
            if (i == 0) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, p.x, p.y);
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        cairo_close_path(cr);
    } else if (type == "path") {
        pathData(cr, text(shape, path, "d", nullptr), join(path, "d"));
        return text(shape, path, "rule", "nonzero") == "evenodd";
    } else if (type == "star") {
        Vec2 c = point(shape, path, "center");
        double n = number(shape, path, "points");
        if (n < 2 || n > 64) fail(join(path, "points"), "expected 2..64");
        double outer = positive(shape, path, "outer"), inner = positive(shape, path, "inner");
        double rot = radians(number(shape, path, "rotate", 0));
        // "jitter": each tip and notch moves in or out by up to this many pixels (seeded), for bark.
        double jitter = number(shape, path, "jitter", 0);
        uint32_t seed = uint32_t(std::max(0.0, number(shape, path, "seed", 1)));
        int count = int(n) * 2;
        cairo_new_sub_path(cr);
        for (int i = 0; i < count; ++i) {
            double a = rot - pi / 2 + pi * i / n;
            double r = (i % 2 == 0) ? outer : inner;
            if (jitter != 0) r += (art::valueNoise(seed, i * 0.5 + 0.25, 0.5) * 2.0 - 1.0) * jitter;
            cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
        }
        cairo_close_path(cr);
    } else if (type == "arc") {
        // Degrees clockwise from straight up, like every angle on the canvas.
        Vec2 c = point(shape, path, "center");
        double r = positive(shape, path, "radius");
        double a0 = radians(number(shape, path, "from") - 90), a1 = radians(number(shape, path, "to") - 90);
        const json* pie = member(shape, "pie");
        bool isPie = pie && pie->is_boolean() && pie->get<bool>();
        cairo_new_sub_path(cr);
        if (isPie) cairo_move_to(cr, c.x, c.y);
        cairo_arc(cr, c.x, c.y, r, a0, a1);
        if (isPie) cairo_close_path(cr);
    } else {
        fail(join(path, "type"), "unknown shape \"" + type + "\"");
    }
    return false;
}

// ---- paints ---------------------------------------------------------------------------------

cairo_pattern_t* stops(cairo_pattern_t* pattern, const json& paint, const std::string& path, const Context& ctx) {
    const json* s = member(paint, "stops");
    if (!s || !s->is_array() || s->size() < 2) {
        cairo_pattern_destroy(pattern);
        fail(join(path, "stops"), "expected at least 2 stops");
    }
    try {
        for (size_t i = 0; i < s->size(); ++i) {
            const json& stop = (*s)[i];
            std::string where = index(join(path, "stops"), i);
            double offset;
            Rgba c;
            if (stop.is_array() && stop.size() == 2) {
                offset = number(stop[0], index(where, 0));
                c = color(stop[1], index(where, 1), ctx);
            } else {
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

// Samples a colour field over the current path's extents at device resolution and makes it
// the source, so the pattern follows the layer's transform like any other paint.
template <class Field>
void proceduralSource(cairo_t* cr, Field&& field, bool forStroke) {
    double x0, y0, x1, y1;
    if (forStroke)
        cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    else
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    scale = std::clamp(scale, 0.05, 8.0);
    int w = std::clamp(int(std::ceil((x1 - x0) * scale)) + 2, 1, kMaxCanvas);
    int h = std::clamp(int(std::ceil((y1 - y0) * scale)) + 2, 1, kMaxCanvas);
    x0 -= 1.0 / scale;
    y0 -= 1.0 / scale;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(j) * size_t(stride));
        for (int i = 0; i < w; ++i) {
            Rgba c = field(x0 + (i + 0.5) / scale, y0 + (j + 0.5) / scale);
            double a = std::clamp(c.a, 0.0, 1.0);
            auto ch = [&](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255.0)); };
            row[i] = (uint32_t(std::lround(a * 255.0)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(surf);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surf);
    cairo_surface_destroy(surf);
    cairo_matrix_t pm;
    cairo_matrix_init_scale(&pm, scale, scale);
    cairo_matrix_translate(&pm, -x0, -y0);
    cairo_pattern_set_matrix(pattern, &pm);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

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
    if (s < 0 || s > 4294967295.0) fail(join(path, "seed"), "expected 0..4294967295");
    return uint32_t(s) + ctx.seedOffset;
}

void setPaint(cairo_t* cr, const json& paint, const std::string& path, const Context& ctx, bool forStroke) {
    if (paint.is_string()) {
        Rgba c = color(paint, path, ctx);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        return;
    }
    if (!paint.is_object()) fail(path, "expected a colour string or a paint object");
    std::string type = text(paint, path, "type", nullptr);
    if (type == "linear") {
        Vec2 a = point(paint, path, "from"), b = point(paint, path, "to");
        cairo_pattern_t* p = stops(cairo_pattern_create_linear(a.x, a.y, b.x, b.y), paint, path, ctx);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    } else if (type == "radial") {
        Vec2 c = point(paint, path, "center");
        double r = positive(paint, path, "radius");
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
        if (wood.radius <= 0) fail(join(path, "radius"), "must be positive");
        wood.rings = number(paint, path, "rings", 10);
        if (wood.rings <= 0 || wood.rings > 200) fail(join(path, "rings"), "expected 0..200");
        wood.wobble = number(paint, path, "wobble", 0.6);
        wood.fiber = number(paint, path, "fiber", 0.25);
        wood.seed = seedOf(paint, path, ctx);
        std::vector<Rgba> colors = colorList(paint, path, ctx, 2);
        wood.light = colors[0];
        wood.dark = colors[1];
        if (member(paint, "heart")) {
            wood.hasHeart = true;
            wood.heart = color(paint, path, "heart", ctx);
            wood.heartRadius = number(paint, path, "heartRadius", 0.3);
        }
        proceduralSource(cr, [&](double x, double y) { return wood.colorAt(x, y); }, forStroke);
    } else if (type == "noise") {
        std::vector<Rgba> colors = colorList(paint, path, ctx, 2);
        double scale = number(paint, path, "scale", 8);
        if (scale <= 0) fail(join(path, "scale"), "must be positive");
        int octaves = int(std::clamp(number(paint, path, "octaves", 3), 1.0, 8.0));
        double contrast = number(paint, path, "contrast", 1);
        Vec2 stretch = point(paint, path, "stretch", Vec2{1, 1});
        if (stretch.x <= 0 || stretch.y <= 0) fail(join(path, "stretch"), "must be positive");
        uint32_t seed = seedOf(paint, path, ctx);
        proceduralSource(
            cr,
            [&](double x, double y) {
                double n = art::fractalNoise(seed, x / (scale * stretch.x), y / (scale * stretch.y), octaves);
                n = std::clamp((n - 0.5) * contrast + 0.5, 0.0, 1.0);
                double seg = n * double(colors.size() - 1);
                size_t k = std::min(size_t(seg), colors.size() - 2);
                return art::mix(colors[k], colors[k + 1], seg - double(k));
            },
            forStroke);
    } else {
        fail(join(path, "type"), "unknown paint \"" + type + "\" (solid colour, linear, radial, woodGrain, noise)");
    }
}

// ---- layers ---------------------------------------------------------------------------------

cairo_operator_t blendMode(const std::string& name, const std::string& where) {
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

void applyTransform(cairo_t* cr, const json& layer, const std::string& path) {
    const json* t = member(layer, "transform");
    if (!t) return;
    std::string where = join(path, "transform");
    if (!t->is_object()) fail(where, "expected an object");
    Vec2 origin = point(*t, where, "origin", Vec2{});
    Vec2 move = point(*t, where, "translate", Vec2{});
    double rotate = number(*t, where, "rotate", 0);
    Vec2 scale{1, 1};
    if (const json* s = member(*t, "scale")) {
        if (s->is_number())
            scale.x = scale.y = number(*s, join(where, "scale"));
        else
            scale = point(*s, join(where, "scale"));
    }
    cairo_translate(cr, origin.x + move.x, origin.y + move.y);
    cairo_rotate(cr, radians(rotate));
    if (scale.x == 0 || scale.y == 0) fail(join(where, "scale"), "must not be zero");
    cairo_scale(cr, scale.x, scale.y);
    cairo_translate(cr, -origin.x, -origin.y);
}

void applyClip(cairo_t* cr, const json& layer, const std::string& path) {
    const json* clip = member(layer, "clip");
    if (!clip) return;
    std::string where = join(path, "clip");
    if (!clip->is_object()) fail(where, "expected a shape object");
    cairo_save(cr);
    applyTransform(cr, *clip, where);
    cairo_new_path(cr);
    bool evenOdd = shapePath(cr, *clip, where, text(*clip, where, "type", nullptr));
    cairo_restore(cr);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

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
        cairo_set_line_width(cr, width);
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
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_new_path(cr);
}

// Three box blurs of a single channel approximate a Gaussian of about `radius` pixels.
void blurChannel(std::vector<float>& a, int w, int h, double radius) {
    int r = std::max(1, int(std::lround(radius / 2.0)));
    std::vector<float> tmp(a.size());
    auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        int len = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& {
                int ci = std::clamp(i, 0, len - 1);
                return horizontal ? src[size_t(l) * w + ci] : src[size_t(ci) * w + l];
            };
            double sum = 0;
            for (int i = -r; i <= r; ++i) sum += (i < 0 || i >= len) ? 0.0 : at(i);
            for (int i = 0; i < len; ++i) {
                float& out = horizontal ? dst[size_t(l) * w + i] : dst[size_t(i) * w + l];
                out = float(sum / (2 * r + 1));
                int add = i + r + 1, drop = i - r;
                if (add < len) sum += at(add);
                if (drop >= 0) sum -= at(drop);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(a, tmp, true);
        pass(tmp, a, false);
    }
}

std::vector<float> alphaOf(cairo_surface_t* surf) {
    cairo_surface_flush(surf);
    int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
    int stride = cairo_image_surface_get_stride(surf);
    const unsigned char* data = cairo_image_surface_get_data(surf);
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = float(row[x] >> 24) / 255.0f;
    }
    return a;
}

cairo_surface_t* maskSurface(const std::vector<float>& a, int w, int h) {
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(m);
    unsigned char* data = cairo_image_surface_get_data(m);
    int stride = cairo_image_surface_get_stride(m);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[size_t(y) * stride + x] = uint8_t(std::lround(std::clamp(a[size_t(y) * w + x], 0.0f, 1.0f) * 255.0f));
    cairo_surface_mark_dirty(m);
    return m;
}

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
    e.offset = {e.offset.x * ctx.scale, e.offset.y * ctx.scale};
    e.blur = std::max(0.0, number(*v, where, key == std::string("shadow") ? "blur" : "width", 6)) * ctx.scale;
    return e;
}

void drawLayer(cairo_t* cr, const json& layer, const std::string& path, const Context& ctx, int depth);

void drawLayerOnce(cairo_t* cr, const json& layer, const std::string& path, const std::string& type,
                   const Context& ctx, int depth) {
    bool group = type == "group";
    double opacity = std::clamp(number(layer, path, "opacity", 1), 0.0, 1.0);
    cairo_operator_t op = blendMode(text(layer, path, "blend", "normal"), join(path, "blend"));
    Effect shadow = effect(layer, path, "shadow", ctx, Rgba{0, 0, 0, 0.45});
    Effect glow = effect(layer, path, "innerGlow", ctx, Rgba{1, 1, 1, 0.6});
    if (!group && opacity >= 1.0 && op == CAIRO_OPERATOR_OVER && !shadow.on && !glow.on) {
        cairo_save(cr);
        applyClip(cr, layer, path);
        drawShape(cr, layer, path, type, ctx);
        cairo_restore(cr);
        return;
    }
    // Offscreen pass at canvas size: the layer's own pixels, then effects, then one composite.
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ctx.width, ctx.height);
    cairo_t* off = cairo_create(surf);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(off, &m);
    try {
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
        cairo_destroy(off);
        cairo_surface_destroy(surf);
        throw;
    }
    cairo_destroy(off);
    int w = ctx.width, h = ctx.height;
    if (glow.on && glow.blur > 0) {
        std::vector<float> a = alphaOf(surf);
        std::vector<float> inv(a.size());
        for (size_t i = 0; i < a.size(); ++i) inv[i] = 1.0f - a[i];
        blurChannel(inv, w, h, glow.blur);
        for (size_t i = 0; i < a.size(); ++i) inv[i] = std::min(1.0f, inv[i] * 1.6f) * a[i];
        cairo_surface_t* mask = maskSurface(inv, w, h);
        cairo_t* g = cairo_create(surf);
        cairo_set_operator(g, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(g, glow.color.r, glow.color.g, glow.color.b, glow.color.a);
        cairo_mask_surface(g, mask, 0, 0);
        cairo_destroy(g);
        cairo_surface_destroy(mask);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (shadow.on) {
        std::vector<float> a = alphaOf(surf);
        if (shadow.blur > 0) blurChannel(a, w, h, shadow.blur);
        cairo_surface_t* mask = maskSurface(a, w, h);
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

void drawLayer(cairo_t* cr, const json& layer, const std::string& path, const Context& ctx, int depth) {
    if (depth > kMaxDepth) fail(path, "groups nested too deep");
    if (!layer.is_object()) fail(path, "expected a layer object");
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
        double angle = number(*rep, where, "angle", 360.0 / count);
        Vec2 origin = point(*rep, where, "origin", Vec2{ctx.width / 2.0, ctx.height / 2.0});
        Vec2 step = point(*rep, where, "translate", Vec2{0, 0});
        for (int i = 0; i < int(count); ++i) {
            cairo_save(cr);
            cairo_translate(cr, origin.x + step.x * i, origin.y + step.y * i);
            cairo_rotate(cr, radians(angle * i));
            cairo_translate(cr, -origin.x, -origin.y);
            drawLayerOnce(cr, layer, path, type, ctx, depth);
            cairo_restore(cr);
        }
    } else {
        drawLayerOnce(cr, layer, path, type, ctx, depth);
    }
    cairo_restore(cr);
}

// ---- documents ------------------------------------------------------------------------------

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

std::filesystem::path& rootPath() {
    static std::filesystem::path root = SPINWOOD_ASSET_DIR;
    return root;
}

std::unordered_map<std::string, std::unique_ptr<SpriteData>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<SpriteData>> c;
    return c;
}

bool readJson(const std::filesystem::path& file, json& out, std::string& error) {
    std::string content, why;
    if (!text::readFile(file, content, why)) {
        error = "cannot open " + file.string() + " (" + why + ")";
        return false;
    }
    out = text::parseJson(content, why);
    if (out.is_discarded()) {
        error = why + ": " + file.string();
        return false;
    }
    return true;
}

// "extends": a base drawing whose keys this one overrides; palettes merge, so a variant can
// recolour a base by naming only the colours it changes.
json resolveExtends(const json& doc, int depth) {
    const json* base = member(doc, "extends");
    if (!base) return doc;
    if (!base->is_string()) fail("extends", "expected a sprite path");
    if (depth > 8) fail("extends", "chain too long");
    json parent;
    std::string err;
    if (!readJson(rootPath() / (base->get<std::string>() + ".json"), parent, err)) fail("extends", err);
    if (!parent.is_object()) fail("extends", "base is not an object");
    json merged = resolveExtends(parent, depth + 1);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "extends") continue;
        if (it.key() == "layersAbove" && it->is_array() && merged.contains("layers") && merged["layers"].is_array()) {
            for (const json& layer : *it) merged["layers"].push_back(layer);
            continue;
        }
        if (it.key() == "palette" && it->is_object() && merged.contains("palette") && merged["palette"].is_object()) {
            for (auto p = it->begin(); p != it->end(); ++p) merged["palette"][p.key()] = *p;
        } else {
            merged[it.key()] = *it;
        }
    }
    merged.erase("extends");
    return merged;
}

void rasterize(const json& input, SpriteData& out, double scale) {
    if (!input.is_object()) fail("document", "expected a JSON object");
    json doc = resolveExtends(input, 0);
    Context ctx;
    Vec2 size = point(doc, "", "size");
    if (size.x < 1 || size.y < 1 || size.x > kMaxCanvas || size.y > kMaxCanvas)
        fail("size", "expected 1.." + std::to_string(kMaxCanvas) + " pixels each way");
    ctx.scale = std::clamp(scale, 0.1, double(kMaxCanvas) / std::max(size.x, size.y));
    ctx.width = std::max(1, int(std::lround(size.x * ctx.scale)));
    ctx.height = std::max(1, int(std::lround(size.y * ctx.scale)));
    double seed = number(doc, "", "seed", 0);
    if (seed < 0 || seed > 4294967295.0) fail("seed", "expected 0..4294967295");
    ctx.seedOffset = uint32_t(seed);
    if (const json* pal = member(doc, "palette")) {
        if (!pal->is_object()) fail("palette", "expected {\"name\": \"#rrggbb\"}");
        // Palette colours may not refer to each other; read them as plain hex.
        Context plain;
        for (auto it = pal->begin(); it != pal->end(); ++it) ctx.palette[it.key()] = color(*it, "palette." + it.key(), plain);
    }
    SpriteData data;
    data.pixelsPerUnit = float(number(doc, "", "pixelsPerUnit", 100));
    if (data.pixelsPerUnit <= 0) fail("pixelsPerUnit", "must be positive");
    data.pixelsPerUnit *= float(ctx.scale);
    Vec2 pivot = point(doc, "", "pivot", Vec2{0.5, 0.5});
    data.pivotX = float(pivot.x);
    data.pivotY = float(pivot.y);
    if (const json* b = member(doc, "border")) {
        if (!b->is_array() || b->size() != 4) fail("border", "expected [left, top, right, bottom]");
        SliceBorder sb;
        int* f[4] = {&sb.left, &sb.top, &sb.right, &sb.bottom};
        for (size_t i = 0; i < 4; ++i) {
            double v = number((*b)[i], index("border", i));
            if (v < 0) fail(index("border", i), "must not be negative");
            *f[i] = int(v);
        }
        if (sb.left + sb.right > int(size.x) || sb.top + sb.bottom > int(size.y)) fail("border", "larger than the canvas");
        for (int* v : f) *v = int(std::lround(*v * ctx.scale));
        data.border = sb;
    }
    if (member(doc, "layersAbove") && !member(input, "extends")) fail("layersAbove", "only allowed with \"extends\"");
    const json* layers = member(doc, "layers");
    if (!layers || !layers->is_array()) fail("layers", "missing (a list of layers)");

    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ctx.width, ctx.height);
    cairo_t* cr = cairo_create(surf);
    cairo_scale(cr, ctx.scale, ctx.scale);
    try {
        for (size_t i = 0; i < layers->size(); ++i) drawLayer(cr, (*layers)[i], index("layers", i), ctx, 0);
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    data.image.width = ctx.width;
    data.image.height = ctx.height;
    data.image.rgba.resize(size_t(ctx.width) * ctx.height * 4);
    const unsigned char* src = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < ctx.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < ctx.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* o = data.image.at(x, y);
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = uint8_t(a);
        }
    }
    cairo_surface_destroy(surf);
    out = std::move(data);
}

}  // namespace

bool rasterizeSprite(const nlohmann::json& doc, SpriteData& out, std::string& error, float scale) {
    try {
        rasterize(doc, out, scale);
        return true;
    } catch (const BadField& bad) {
        error = bad.message;
    } catch (const std::exception& e) {
        error = std::string("unexpected: ") + e.what();
    }
    out = SpriteData{};
    return false;
}

void setAssetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(cacheMutex());
    rootPath() = root;
    cache().clear();
}

const std::filesystem::path& assetRoot() { return rootPath(); }

const SpriteData* loadSprite(const std::string& path) { return loadSprite(path, 1.0f); }

const SpriteData* loadSprite(const std::string& path, float scale) {
    std::lock_guard lock(cacheMutex());
    const std::string key = scale == 1.0f ? path : path + "@" + std::to_string(scale);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();
    std::filesystem::path file = rootPath() / (path + ".json");
    json doc;
    std::string error;
    auto sprite = std::make_unique<SpriteData>();
    if (!readJson(file, doc, error) || !rasterizeSprite(doc, *sprite, error, scale)) {
        // A broken sprite is reported once, by its plain copy.
        if (scale == 1.0f) log::error("sprite \"" + path + "\" (" + file.string() + "): " + error);
        sprite.reset();
    }
    const SpriteData* result = sprite.get();
    cache().emplace(key, std::move(sprite));
    return result;
}

void clearSpriteCache() {
    std::lock_guard lock(cacheMutex());
    cache().clear();
}

bool writePng(const Image& image, const std::filesystem::path& file) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
        log::error("writePng " + file.string() + ": empty image");
        return false;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surf);
    unsigned char* dst = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            uint32_t a = p[3];
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surf);
    cairo_status_t st = cairo_surface_write_to_png(surf, file.string().c_str());
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        log::error("writePng " + file.string() + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

bool readPng(const std::filesystem::path& file, Image& out) {
    cairo_surface_t* surf = cairo_image_surface_create_from_png(file.string().c_str());
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surf);
        return false;
    }
    cairo_surface_t* argb = surf;
    if (cairo_image_surface_get_format(surf) != CAIRO_FORMAT_ARGB32) {
        int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surf, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
    }
    cairo_surface_flush(argb);
    out.width = cairo_image_surface_get_width(argb);
    out.height = cairo_image_surface_get_height(argb);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    const unsigned char* src = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < out.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < out.width; ++x) {
            uint32_t p = row[x], a = p >> 24;
            uint8_t* o = out.at(x, y);
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = uint8_t(a);
        }
    }
    cairo_surface_destroy(argb);
    return true;
}

}  // namespace sw
