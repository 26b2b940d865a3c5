/*
 * Keeps the current output's letterbox and the window's size in points, and uses both to turn
 * pointer positions into design pixels.
 */
#include "platform/render/Viewport.h"

#include <algorithm>

namespace sw::render {
namespace {
Letterbox g_viewport;
int g_pointW = int(kDesignWidth), g_pointH = int(kDesignHeight);
}  // namespace

Letterbox fitLetterbox(int outW, int outH) {
    Letterbox b;
    // At least one pixel a side keeps the scale above zero, as outputToDesign divides by it.
    b.outW = std::max(1, outW);
    b.outH = std::max(1, outH);
    b.scale = std::min(float(b.outW) / kDesignWidth, float(b.outH) / kDesignHeight);
    // An output of 1080 x 1280 gets scale 1 and a 180 pixel bar on each side.
    b.offsetX = (float(b.outW) - kDesignWidth * b.scale) * 0.5f;
    b.offsetY = (float(b.outH) - kDesignHeight * b.scale) * 0.5f;
    return b;
}

const Letterbox& viewport() { return g_viewport; }
void setViewport(const Letterbox& box) { g_viewport = box; }
void setWindowPointSize(int w, int h) {
    g_pointW = std::max(1, w);
    g_pointH = std::max(1, h);
}

Vec2 windowPointToDesign(Vec2 p) {
    // Window points to output pixels (high-DPI outputs have more pixels than points).
    float sx = float(g_viewport.outW) / float(g_pointW), sy = float(g_viewport.outH) / float(g_pointH);
    // With 360 points across 720 pixels, point 100 is pixel 200.
    return g_viewport.outputToDesign({p.x * sx, p.y * sy});
}

Vec2 touchToDesign(Vec2 n) {
    return g_viewport.outputToDesign({n.x * float(g_viewport.outW), n.y * float(g_viewport.outH)});
}

}  // namespace sw::render
