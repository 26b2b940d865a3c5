// One walk over the live canvases: every control with its screen matrix, clip, fade and drawing
// slot, in drawing order. Drawing and hit-testing both read it.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"

namespace sw {
class SceneObject;
}

namespace sw::ui {

class Canvas;

struct UiNode {
    SceneObject* obj = nullptr;
    Graphic* graphic = nullptr;          // the first enabled Graphic of the object, or none
    Affine toScreen;                     // the object's local space -> screen, with button punches
    std::optional<render::Rect> clip;    // the masks above it, screen space
    float alpha = 1.0f;                  // of the fade groups above and on it
    bool blocksRaycasts = true;
    bool drawGraphic = true;             // false for a mask that hides its own graphic
    int layer = 0, order = 0;
    // The object's RectTransform rectangle, local units (hasRect false: it has none).
    render::Rect rect;
    bool hasRect = false;
    // The picture of the nearest mask above it that shows a sprite (index into UiFrame::shapes).
    int shape = -1;
};

struct UiBatch {
    Canvas* canvas = nullptr;
    int layer = 0, order = 0;
    std::vector<UiNode> nodes;           // hierarchy order: back to front
};

struct UiFrame {
    std::vector<UiBatch> batches;        // back to front
    std::vector<MaskShape> shapes;
    std::vector<UiBatch> spare;          // batches of earlier walks, kept for their storage
    const UiNode* find(const SceneObject* obj) const;
};

UiFrame buildFrame();
// The same walk into a frame that keeps its storage from walk to walk (the per-frame walk).
void buildFrame(UiFrame& into);
// The topmost control under a screen point that takes taps, or none.
SceneObject* raycast(const UiFrame& frame, Vec2 screen);
// Whether a tap at the screen point would reach the object: the topmost control there is the
// object, one of its children, or one of its parents.
bool tapReaches(const UiFrame& frame, const SceneObject& obj, Vec2 screen);

// The overlap of two rectangles (empty, at the nearer corner, when they do not meet).
render::Rect intersectRects(const render::Rect& a, const render::Rect& b);
// Axis-aligned screen bounds of a local rectangle.
render::Rect screenBounds(const Affine& toScreen, const render::Rect& local);

}  // namespace sw::ui
