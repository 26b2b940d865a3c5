// A user-interface canvas: the root of a tree of controls drawn in screen space above the world.
//
// Canvas space is the local space of the root canvas' scene object: canvas units, origin at the
// screen's centre (the canvas' pivot), x right, y up. One canvas unit is scaleFactor design pixels
// (the CanvasScaler on the same object sets it; 1 without one), so the root canvas' rectangle is
// the 720 x 1280 design screen divided by the scale factor, whatever its RectTransform says.
//
// Drawing order: overlay canvases draw above the whole world, lower sortingOrder first; a canvas
// bound to a camera draws in that camera's screen space among the world's sprites, on its sorting
// layer at its sorting order (and as an overlay while the camera is gone). Within a canvas the
// hierarchy order holds: later siblings and children draw on top. A nested canvas draws as part of
// its parent canvas unless it overrides the sorting.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SortingLayerCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Fields.h"

namespace sw::ui {

enum class RenderMode { Overlay, Camera };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;
    // Camera canvases: the sorting layer among the world's sprites (assets/Settings/Display.json).
    std::string sortingLayer = "Default";
    // Nested canvases: draw as a canvas of their own at sortingOrder.
    bool overrideSorting = false;
    // Camera canvases: the scene object of the camera it is drawn with; none falls back to overlay.
    ObjRef worldCamera;

    static void fields(Fields<Canvas>& f);
    uint32_t roles() const override { return role::kCanvas; }

    void setRenderMode(RenderMode mode) { renderMode = mode; }
    // Binds a camera canvas to the scene object that carries the camera.
    void setWorldCamera(SceneObject* camera) { worldCamera = ObjRef(camera); }
    // The bound camera's scene object, or none (never bound, or removed with its scene).
    SceneObject* camera() const { return worldCamera.get(); }

    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    // Draws as a canvas of its own (a root canvas or an overriding nested one).
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }
    // Design pixels per canvas unit of the root canvas this one belongs to.
    float scaleFactor() const;
    // The same for a root canvas, whose scale is its own CanvasScaler's (no climb to find it).
    float ownScaleFactor() const;
    // The root canvas' rectangle, canvas units.
    Vec2 canvasSize() const;
    // Canvas space -> screen space (design pixels, origin bottom left, y up).
    Affine canvasToScreen() const;
    // The two at a given scale factor.
    static Vec2 canvasSizeAt(float scale);
    static Affine canvasToScreenAt(float scale);
    // Screen point (design pixels) <-> canvas point.
    Vec2 screenToCanvas(Vec2 screen) const { return canvasToScreen().inverse().apply(screen); }
    Vec2 canvasToScreenPoint(Vec2 canvas) const { return canvasToScreen().apply(canvas); }
    // World point <-> canvas point through the bound camera (the main camera for overlays or when
    // the bound one is gone); false without a camera.
    bool worldToCanvas(Vec2 world, Vec2& out) const;
    bool canvasToWorld(Vec2 canvas, Vec2& out) const;
    // Draw layer of its items (render::DrawList): overlay layers sit above every world layer.
    int drawLayer() const;
    bool drawsWithCamera() const { return renderMode == RenderMode::Camera && camera() != nullptr; }

    Canvas();
    // Creation order (ties between canvases drawn at the same place go to the older one).
    uint64_t serial() const { return serial_; }

protected:
    // Live canvases are listed as they come and go, so the frame's walk searches no scene.
    void onEnable() override;
    void onDisable() override;

private:
    uint64_t serial_;
    render::SortingLayerCache layer_;
};

// The live canvases, in creation order.
const std::vector<Canvas*>& liveCanvases();

// The root canvas above (or on) an object, or none.
Canvas* rootCanvasOf(const SceneObject& obj);
// An object's local space -> its root canvas' space (its world matrix when under no canvas).
Affine canvasMatrixOf(const SceneObject& obj);
// An object's local space -> screen space through its root canvas (none: not under a canvas).
bool screenMatrixOf(const SceneObject& obj, Affine& out);

}  // namespace sw::ui

namespace sw {
template <>
struct EnumNames<ui::RenderMode> {
    static constexpr std::pair<const char*, ui::RenderMode> values[] = {
        {"Overlay", ui::RenderMode::Overlay}, {"Camera", ui::RenderMode::Camera}};
};
}  // namespace sw
