// Shape paths of sprite layers and SVG-style path data.
#include "platform/art/VectorArtDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sw::art::drawing {

namespace {

// Translates the shapes of the sprite format into cairo paths. shapePath chooses by type, reads
// the geometry and appends an outline to the current path, then returns whether it must be filled
// even-odd; painting and clearing the path are left to the caller. Path strings go through
// pathData, a small parser that keeps the current point and the start of the subpath as it walks
// the text. Lengths passed to onCanvas are measured under the matrix of cr, so the transform has
// to be applied before the path is built.
void pathData(cairo_t* cr, const std::string& d, const std::string& where) {
    size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    // Reads one number and leaves i just after it. A sign ends the number before it, so "10-5"
    // reads as 10 and then -5 without a separator.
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
        // Nothing was consumed, so the text ended or holds something other than a number here.
        if (start == i) fail(where, "expected a number at character " + std::to_string(start));
        try {
            // stod throws for text such as a lone "-" and for values out of range; the catch turns
            // that into an error with the position.
            return std::stod(d.substr(start, i - start));
        } catch (...) {
            fail(where, "bad number at character " + std::to_string(start));
        }
    };
    // The command in force, or 0 when a letter must come next.
    char command = 0;
    // cx, cy is the current point in absolute coordinates; sx, sy is where the subpath began, to
    // which Z returns.
    double cx = 0, cy = 0, sx = 0, sy = 0;
    bool open = false;
    while (true) {
        skip();
        if (i >= d.size()) break;
        char c = d[i];
        // Without a new letter the last command runs again on the next numbers, so "L 1 1 2 2"
        // draws two lines.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            command = c;
            ++i;
        } else if (!command) {
            fail(where, "path must start with a command (M)");
        }
        bool rel = std::islower(static_cast<unsigned char>(command));
        // Fixed before the numbers are read, so the control points and the end of a relative curve
        // are all measured from the point where the curve starts.
        double ox = rel ? cx : 0, oy = rel ? cy : 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M': {
                // The order of the two declarators matters: x is read from the text before y.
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
                // Unlike M, drawing commands need a current point. The flag stays set after Z,
                // because the subpath's start is then the current point.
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
                // Cairo has only cubic curves. Both control points lie two thirds of the way from
                // an end to the quadratic's control point: from (0, 0) by (3, 3) to (6, 0) they
                // are (2, 2) and (4, 2).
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
                // Z takes no numbers, so it can't repeat; a number straight after it is an error.
                command = 0;
                break;
            }
            // SVG's S, T and A commands also end up here.
            default: fail(where, std::string("unknown path command '") + command + "'");
        }
    }
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, const double r[4], const std::string& where) {
    // r: top left, top right, bottom right, bottom left; clamped so opposite corners fit.
    double lim = std::min(w, h) / 2.0;
    // A 40 by 20 box with radius 15 gets corners of 10, half its shorter side.
    double tl = std::min(r[0], lim), tr = std::min(r[1], lim), br = std::min(r[2], lim), bl = std::min(r[3], lim);
    onCanvas(cr, std::max({tl, tr, br, bl}), where);
    const double pi = std::numbers::pi;
    // Starts afresh, so that the first arc isn't joined by a line to an earlier current point.
    cairo_new_sub_path(cr);
    // Cairo links an arc to the previous end with a straight line, which makes the sides of the
    // box. A radius of 0 leaves a sharp corner.
    cairo_arc(cr, x + w - tr, y + tr, tr, -pi / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, pi / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, pi / 2, pi);
    cairo_arc(cr, x + tl, y + tl, tl, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Reads "box" into the four references. Zero width or height is accepted, negative is not.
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

// Appends the outline of a shape to the current path; returns true when it fills even-odd.

}  // namespace

// Zero passes in spite of the name; callers that can't use zero check for it themselves.
double positive(const json& obj, const std::string& path, const char* key) {
    double v = number(obj, path, key);
    if (v < 0) fail(join(path, key), "must not be negative");
    return v;
}

// Returns the length unchanged, so a check can wrap a value where it is used. Fails when the
// length would exceed kMaxReach pixels under the current matrix; translation plays no part.
double onCanvas(cairo_t* cr, double length, const std::string& where) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The transform's largest stretch (its first singular value); infinite when it overflows.
    double sum = m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy;
    double det = m.xx * m.yy - m.xy * m.yx;
    // For a scale of 3 by 2, sum is 13 and det 6, so the inner root is 5 and the result the root
    // of 18 / 2, which is 3. The max guards against a slightly negative value from rounding.
    double stretch = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    double reach = std::abs(length) * stretch;
    // The negated comparison also catches NaN. A length of 0 is let through first, because 0 times
    // an infinite stretch would be NaN.
    if (length != 0 && !(reach <= kMaxReach)) {
        char text[96];
        std::snprintf(text, sizeof text, "reaches %.3g pixels on the canvas, more than %.0f", reach, kMaxReach);
        fail(where, text);
    }
    return length;
}

// The path is stored in device space as it is built, so changing the matrix later doesn't move it.
// The errors name the field by its path in the JSON.
bool shapePath(cairo_t* cr, const json& shape, const std::string& path, const std::string& type) {
    const double pi = std::numbers::pi;
    if (type == "circle") {
        Vec2 c = point(shape, path, "center");
        // Without a new subpath cairo would draw a line from the current point to the start of the
        // arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, onCanvas(cr, positive(shape, path, "radius"), join(path, "radius")), 0, 2 * pi);
        cairo_close_path(cr);
    } else if (type == "ring") {
        Vec2 c = point(shape, path, "center");
        double r = onCanvas(cr, positive(shape, path, "radius"), join(path, "radius"));
        double inner = onCanvas(cr, positive(shape, path, "inner"), join(path, "inner"));
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, r, 0, 2 * pi);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c.x, c.y, inner, 2 * pi, 0);
        cairo_close_path(cr);
        // Even-odd makes the inner circle a hole whichever way the two run. An inner radius of 0
        // gives a full disc.
        return true;
    } else if (type == "ellipse") {
        Vec2 c = point(shape, path, "center");
        Vec2 r = point(shape, path, "radii");
        // Zero must be refused here because the radii become scale factors, and a zero factor
        // makes the matrix singular.
        if (r.x <= 0 || r.y <= 0) fail(join(path, "radii"), "must be positive");
        onCanvas(cr, std::max(r.x, r.y), join(path, "radii"));
        // A unit circle is drawn under a stretched matrix. Restoring it before the caller strokes
        // keeps the line width even around the ellipse.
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
            // Negative radii count as 0, a square corner, rather than as an error.
            for (size_t i = 0; i < 4; ++i) r[i] = std::max(0.0, number((*rv)[i], index(join(path, "radius"), i)));
        } else {
            double all = std::max(0.0, number(*rv, join(path, "radius")));
            std::fill(r, r + 4, all);
        }
        roundedBox(cr, x, y, w, h, r, join(path, "radius"));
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
        // Only the exact word "evenodd" selects that rule; other values fill by winding.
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
        // Tips and notches alternate, so 5 points make 10 vertices, 36 degrees apart.
        int count = int(n) * 2;
        cairo_new_sub_path(cr);
        for (int i = 0; i < count; ++i) {
            // Y grows downwards, so minus a quarter turn puts the first tip straight up when
            // "rotate" is 0.
            double a = rot - pi / 2 + pi * i / n;
            double r = (i % 2 == 0) ? outer : inner;
            // Doubling and subtracting 1 maps noise of 0..1 to -1..1. The value depends only on
            // seed and i, so the outline is the same on every draw.
            if (jitter != 0) r += (art::valueNoise(seed, i * 0.5 + 0.25, 0.5) * 2.0 - 1.0) * jitter;
            // After cairo_new_sub_path there is no current point, so the first line_to acts as a
            // move_to.
            cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
        }
        cairo_close_path(cr);
    } else if (type == "arc") {
        // Degrees clockwise from straight up, like every angle on the canvas.
        Vec2 c = point(shape, path, "center");
        double r = onCanvas(cr, positive(shape, path, "radius"), join(path, "radius"));
        double from = number(shape, path, "from");
        // Past one turn an arc only draws over itself, but cairo would draw every turn.
        double to = std::min(number(shape, path, "to"), from + 360);
        // Cairo measures from the x axis, hence the 90 degrees: 0 to 90 runs from the top to the
        // right. If "to" is less than "from", cairo adds full turns to the end, so 270 to 90
        // passes over the top.
        double a0 = radians(from - 90), a1 = radians(to - 90);
        const json* pie = member(shape, "pie");
        bool isPie = pie && pie->is_boolean() && pie->get<bool>();
        cairo_new_sub_path(cr);
        // Starting at the centre makes cairo draw the first radius, and closing draws the second.
        // Without "pie" the outline stays open: a stroke shows just the curve, while a fill closes
        // it along the chord.
        if (isPie) cairo_move_to(cr, c.x, c.y);
        cairo_arc(cr, c.x, c.y, r, a0, a1);
        if (isPie) cairo_close_path(cr);
    } else {
        fail(join(path, "type"), "unknown shape \"" + type + "\"");
    }
    return false;
}

}  // namespace sw::art::drawing
