/*
 * Tracks the live canvases and converts points between canvas, screen and world space. The root
 * canvas sets the scale for its whole tree, and nested canvases climb to it. World conversions go
 * through screen space, using the bound camera or else the main one. Matrices for objects below a
 * canvas are taken relative to the root canvas' object, then carried to the screen by its scale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"

namespace sw::ui {

void Canvas::fields(Fields<Canvas>& f) {
    f.add("renderMode", &Canvas::renderMode)
        .add("sortingOrder", &Canvas::sortingOrder)
        .add("sortingLayer", &Canvas::sortingLayer)
        .add("overrideSorting", &Canvas::overrideSorting)
        .add("worldCamera", &Canvas::worldCamera);
}

namespace {
std::vector<Canvas*>& canvases() {
    static std::vector<Canvas*> live;
    return live;
}
uint64_t g_canvasSerial = 0;
}  // namespace

Canvas::Canvas() : serial_(++g_canvasSerial) {}

void Canvas::onEnable() {
    auto& v = canvases();
    // Inserting by serial keeps creation order when a canvas is enabled again: with 1 and 3
    // listed, 2 returns between them instead of going to the end.
    auto at = std::upper_bound(v.begin(), v.end(), this, [](const Canvas* a, const Canvas* b) { return a->serial_ < b->serial_; });
    v.insert(at, this);
}

void Canvas::onDisable() { std::erase(canvases(), this); }

const std::vector<Canvas*>& liveCanvases() { return canvases(); }

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (o->withRole<Canvas>(role::kCanvas)) return false;
    return true;
}

// The recursion goes one step at most, since rootCanvasOf gives a canvas with none above it.
float Canvas::scaleFactor() const {
    const SceneObject* root = gameObject();
    if (!root) return 1;
    if (!isRootCanvas())
        if (const Canvas* r = rootCanvasOf(*root)) return r->scaleFactor();
    return ownScaleFactor();
}

float Canvas::ownScaleFactor() const {
    const CanvasScaler* scaler = gameObject() ? gameObject()->withRole<CanvasScaler>(role::kCanvasScaler) : nullptr;
    float s = scaler ? scaler->scaleFactorFor({render::kDesignWidth, render::kDesignHeight}) : 1.0f;
    // A zero, negative or NaN scale becomes 1, because canvasSizeAt divides by it and
    // screenToCanvas inverts a matrix made from it.
    return s > 0 ? s : 1.0f;
}

// At a scale of 2 the 720 x 1280 design screen measures 360 x 640 canvas units.
Vec2 Canvas::canvasSizeAt(float s) { return {render::kDesignWidth / s, render::kDesignHeight / s}; }

// The translation puts the canvas origin at the screen's centre: at a scale of 2, canvas point
// (10, 0) lands on (380, 640).
Affine Canvas::canvasToScreenAt(float s) { return Affine{s, 0, 0, s, render::kDesignWidth / 2, render::kDesignHeight / 2}; }

Vec2 Canvas::canvasSize() const { return canvasSizeAt(scaleFactor()); }

Affine Canvas::canvasToScreen() const { return canvasToScreenAt(scaleFactor()); }

namespace {
const sw::Camera* viewCamera(const Canvas& c) {
    // A bound object that carries no Camera component falls through to the main camera as well.
    if (const SceneObject* o = c.drawsWithCamera() ? c.camera() : nullptr)
        if (const auto* cam = o->getComponent<sw::Camera>()) return cam;
    return sw::Camera::main();
}
}  // namespace

bool Canvas::worldToCanvas(Vec2 world, Vec2& out) const {
    const sw::Camera* cam = viewCamera(*this);
    if (!cam) return false;
    out = screenToCanvas(cam->worldToScreen(world));
    return true;
}

bool Canvas::canvasToWorld(Vec2 canvas, Vec2& out) const {
    const sw::Camera* cam = viewCamera(*this);
    if (!cam) return false;
    out = cam->screenToWorld(canvasToScreenPoint(canvas));
    return true;
}

// sortingOrder enters the layer number only for overlays; a camera canvas returns just its sorting
// layer's index.
int Canvas::drawLayer() const {
    if (drawsWithCamera()) return layer_.index(sortingLayer);
    return render::kOverlayLayer + sortingOrder;
}

// The climb doesn't stop at the first canvas: each one found replaces the last, leaving the
// outermost.
Canvas* rootCanvasOf(const SceneObject& obj) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* c = o->withRole<Canvas>(role::kCanvas)) found = c;
    return found;
}

Affine canvasMatrixOf(const SceneObject& obj) {
    Canvas* c = rootCanvasOf(obj);
    if (!c) return obj.worldMatrix();
    if (c->gameObject() == &obj) return {};
    // Undoing the root's world transform cancels its own placement: with plain offsets, a root at
    // x 100 and a child at x 130 give 30.
    return c->gameObject()->worldMatrix().inverse() * obj.worldMatrix();
}

bool screenMatrixOf(const SceneObject& obj, Affine& out) {
    Canvas* c = rootCanvasOf(obj);
    if (!c) return false;
    out = c->canvasToScreen() * canvasMatrixOf(obj);
    return true;
}

}  // namespace sw::ui
