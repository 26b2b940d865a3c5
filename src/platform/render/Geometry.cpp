#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace sw::render::geom {
namespace {

// Where a ray from c (inside or on the edge of the unit square) leaves the square.
Vec2 exitPoint(Vec2 c, float angleDeg) {
    float a = angleDeg * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * std::max(t, 0.0f);
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

void quad(Triangles& t, float x0, float y0, float x1, float y1) {
    t.insert(t.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// A fan around c from angle a0 sweeping `sweep` degrees (negative: clockwise), with a point at
// every square corner it passes so the edges stay straight.
Triangles radial(Vec2 c, float a0, float sweep) {
    std::vector<float> angles{a0};
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        Vec2 d = k - c;
        if (d.length() < 1e-6f) continue;
        float ak = std::atan2(d.y, d.x) * kRad2Deg;
        // The corner's angle measured along the sweep from a0, in [0, 360).
        float rel = std::fmod((sweep >= 0 ? ak - a0 : a0 - ak) + 720.0f, 360.0f);
        if (rel > 1e-4f && rel < std::abs(sweep) - 1e-4f) angles.push_back(sweep >= 0 ? a0 + rel : a0 - rel);
    }
    angles.push_back(a0 + sweep);
    std::sort(angles.begin() + 1, angles.end() - 1, [sweep](float x, float y) { return sweep >= 0 ? x < y : x > y; });
    Triangles t;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p = exitPoint(c, angles[i]), q = exitPoint(c, angles[i + 1]);
        t.insert(t.end(), {c, p, q});
    }
    return t;
}

}  // namespace

Triangles fillTriangles(const Fill& f) {
    Triangles t;
    const float a = std::clamp(f.amount, 0.0f, 1.0f);
    if (f.method == FillMethod::None || a >= 1.0f) {
        quad(t, 0, 0, 1, 1);
        return t;
    }
    if (a <= 0.0f) return t;
    const int o = ((f.origin % 4) + 4) % 4;
    const float dir = f.clockwise ? -1.0f : 1.0f;
    switch (f.method) {
        case FillMethod::Horizontal:
            if (o % 2 == 0) quad(t, 0, 0, a, 1);
            else quad(t, 1 - a, 0, 1, 1);
            break;
        case FillMethod::Vertical:
            if (o % 2 == 0) quad(t, 0, 0, 1, a);
            else quad(t, 0, 1 - a, 1, 1);
            break;
        case FillMethod::Radial90: {
            // Corners 0 bottom left, 1 top left, 2 top right, 3 bottom right; the inward diagonal.
            const Vec2 c[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float diag[4] = {45, -45, -135, 135};
            t = radial(c[o], diag[o] - dir * 45.0f, dir * 90.0f * a);
            break;
        }
        case FillMethod::Radial180: {
            // Edge middles 0 bottom, 1 left, 2 top, 3 right; the inward normal.
            const Vec2 c[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float normal[4] = {90, 0, -90, 180};
            t = radial(c[o], normal[o] - dir * 90.0f, dir * 180.0f * a);
            break;
        }
        case FillMethod::Radial360: {
            // Starts pointing at the origin's side: 0 bottom, 1 right, 2 top, 3 left.
            const float start[4] = {-90, 0, 90, 180};
            t = radial({0.5f, 0.5f}, start[o], dir * 360.0f * a);
            break;
        }
        case FillMethod::None: break;
    }
    return t;
}

float area(const Triangles& t) {
    float s = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        s += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return s;
}

bool contains(const Triangles& t, Vec2 p) {
    auto side = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        float d1 = side(t[i], t[i + 1], p), d2 = side(t[i + 1], t[i + 2], p), d3 = side(t[i + 2], t[i], p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

std::vector<Patch> nineSlice(Rect r, int imgW, int imgH, const SliceBorder& b, float borderScale) {
    std::vector<Patch> out;
    if (imgW <= 0 || imgH <= 0) return out;
    float L = float(b.left) * borderScale, R = float(b.right) * borderScale;
    float T = float(b.top) * borderScale, B = float(b.bottom) * borderScale;
    if (L + R > r.w && L + R > 0) {
        float k = r.w / (L + R);
        L *= k;
        R *= k;
    }
    if (T + B > r.h && T + B > 0) {
        float k = r.h / (T + B);
        T *= k;
        B *= k;
    }
    // Columns and rows in local units (x right, y up) and in texels (u right, v down).
    const float xs[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w};
    const float us[4] = {0, float(b.left) / float(imgW), 1 - float(b.right) / float(imgW), 1};
    const float ys[4] = {r.y + r.h, r.y + r.h - T, r.y + B, r.y};  // top to bottom
    const float vs[4] = {0, float(b.top) / float(imgH), 1 - float(b.bottom) / float(imgH), 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row] - ys[row + 1];
            if (w <= 1e-6f || h <= 1e-6f) continue;
            out.push_back({{xs[col], ys[row + 1], w, h}, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}});
        }
    return out;
}

std::vector<Vec2> roundedRect(Rect r, float radius, int segments) {
    segments = std::max(1, segments);
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    std::vector<Vec2> pts;
    if (radius <= 0) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // Corner centres counter-clockwise from the bottom left, each arc a quarter turn.
    const Vec2 centres[4] = {{r.x + radius, r.y + radius}, {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius}, {r.x + radius, r.y + r.h - radius}};
    for (int k = 0; k < 4; ++k) {
        float a0 = 180.0f + 90.0f * float(k);
        for (int i = 0; i <= segments; ++i) {
            float a = (a0 + 90.0f * float(i) / float(segments)) * kDeg2Rad;
            pts.push_back(centres[k] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return pts;
}

}  // namespace sw::render::geom
