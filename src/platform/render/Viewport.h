// Letterboxing of the 720 x 1280 design canvas into an output (the window or the headless image).
#pragma once
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace sw::render {

// The design canvas scaled uniformly to fit an output of outW x outH pixels and centred; the bars
// left over stay black. Output pixels have their origin top left, y down (SDL's); design pixels
// bottom left, y up (DrawList.h).
struct Letterbox {
    int outW = 720, outH = 1280;
    float scale = 1.0f;              // output pixels per design pixel
    float offsetX = 0, offsetY = 0;  // output pixels from the output's top left to the canvas'

    Vec2 designToOutput(Vec2 design) const {
        return {offsetX + design.x * scale, offsetY + (kDesignHeight - design.y) * scale};
    }
    Vec2 outputToDesign(Vec2 px) const {
        return {(px.x - offsetX) / scale, kDesignHeight - (px.y - offsetY) / scale};
    }
    // Whether an output pixel lies on the canvas (not on a bar).
    bool onCanvas(Vec2 px) const {
        Vec2 d = outputToDesign(px);
        return d.x >= 0 && d.x <= kDesignWidth && d.y >= 0 && d.y <= kDesignHeight;
    }
};

Letterbox fitLetterbox(int outW, int outH);

// The current output's letterbox (the headless image is exactly the canvas: scale 1, no bars).
const Letterbox& viewport();
void setViewport(const Letterbox& box);

// SDL pointer coordinates to design pixels: mouse events give window points (which differ from
// output pixels on high-DPI screens), touch events give fractions 0..1 of the window.
Vec2 windowPointToDesign(Vec2 windowPoint);
Vec2 touchToDesign(Vec2 normalized);
// Size of the window in points (headless: the canvas size); set by the window.
void setWindowPointSize(int w, int h);

}  // namespace sw::render
