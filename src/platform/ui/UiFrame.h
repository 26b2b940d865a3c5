// One walk over the live canvases: every control with its screen matrix, clip, fade and drawing
// slot, in drawing order. Drawing and hit-testing both read it.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasGroup.h"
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

class RectTransform;
class Selectable;
class CanvasGroup;
class Mask;
class Image;

// What the walk read of one object beyond its node, so that a later walk can tell whether the
// node still holds without walking again. Everything it read is either versioned on the object
// (pose, children, components) or kept here to be compared (the public fields and the press
// punch, which game code writes directly).
struct UiNodeKey {
    uint64_t pose = 0, structure = 0;
    Affine local;                        // the object's local matrix the walk used
    int parent = -1;                     // the parent's node in the batch (-1: the walk root)
    const RectTransform* rect = nullptr;
    const Selectable* selectable = nullptr;
    float scale = 1.0f;                  // the press punch applied (1: none)
    const CanvasGroup* group = nullptr;
    float groupAlpha = 1.0f;
    bool groupOn = false, ignoreParentGroups = false, groupBlocks = true;
    const Mask* mask = nullptr;
    bool maskOn = false;
    const Image* maskImage = nullptr;    // the mask's picture: its shape is madeShape
    int madeShape = -1;
    const Canvas* canvas = nullptr;      // a nested canvas drawn in place
};

struct UiBatch {
    Canvas* canvas = nullptr;
    uint64_t serial = 0;                 // the canvas' (an address may be taken again)
    int layer = 0, order = 0;
    bool cameraOrder = false;
    std::vector<UiNode> nodes;           // hierarchy order: back to front
    std::vector<MaskShape> shapes;       // UiNode::shape indexes these
    // Kept to tell whether the batch still holds: one key a node, the nested canvases left out
    // for drawing on their own, and what the walk root was given.
    std::vector<UiNodeKey> keys;
    std::vector<const Canvas*> skipped;
    Affine rootToScreen;
    GroupState rootGroup;
    Vec2 rootSize;
};

struct UiFrame {
    std::vector<UiBatch> batches;        // back to front
    std::vector<UiBatch> spare;          // batches of earlier walks, kept for their storage
    int walked = 0;                      // batches the last build walked (the others held)
    bool held = false;                   // the last build kept the batches of the one before, and no more
    const UiNode* find(const SceneObject* obj) const;
};

UiFrame buildFrame();
// The same walk into a frame kept from walk to walk (the per-frame walk): it keeps its storage,
// and a canvas' batch is walked again only when something it read has changed.
void buildFrame(UiFrame& into);
// The walk's controls drawn into a list, in its order.
void drawFrame(const UiFrame& frame, render::DrawList& out);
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
