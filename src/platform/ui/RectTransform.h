// Rectangle layout of a user-interface object: anchors in its parent's rectangle, pivot, size.
//
// Canvas units are design pixels at a canvas scale of 1, x right, y up. An object's local origin
// is its pivot; its scene object's local position is the single truth for where it sits, and the
// anchored position is read from it: localPosition = anchor reference + anchoredPosition, where the
// anchor reference is the point between the anchors (in the parent's rectangle, relative to the
// parent's pivot) picked by the pivot. So tweens of the local position and the anchored position
// stay in step. The authored anchoredPosition places the object when it is created (a node's
// "position" x and y are replaced by it; z is kept). A parent without a RectTransform counts as an
// empty rectangle at its origin. When a rectangle changes size, pivot or anchors its children keep
// their anchored positions.
#pragma once
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Fields.h"

namespace sw::ui {

// Content with a natural size (labels, images); RectTransform::preferredSize asks it.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual Vec2 preferredSize() const = 0;
};

class RectTransform : public Component {
public:
    static void fields(Fields<RectTransform>& f);
    uint32_t roles() const override { return role::kRectTransform; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    // Size offset: the size minus the part the anchors give (the whole size when the anchors meet).
    void setSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 v);

    // Width and height of the rectangle, canvas units.
    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Sets the width (axis 0) or height (axis 1) keeping the anchors.
    void setSizeWithCurrentAnchors(int axis, float value);
    void setSize(Vec2 s);
    // The rectangle in local units: its bottom-left corner is at -pivot * size.
    render::Rect rect() const;
    // The same two, given the size of the parent's rectangle (zero when the parent has none), for
    // a walk that works sizes out from the top down. Not for a root canvas, whose size is the
    // screen's.
    Vec2 sizeIn(Vec2 parentSize) const {
        return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    }
    render::Rect rectOfSize(Vec2 s) const { return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y}; }

    // Natural size of the object's content (a label's text, an image's sprite at native size);
    // the current size where the object has no such content.
    Vec2 preferredSize() const;

    // Canvas space <-> this object's local space, ignoring the pressed look of buttons.
    Affine localToCanvas() const;
    Vec2 canvasToLocal(Vec2 canvasPoint) const;
    Vec2 localToCanvasPoint(Vec2 local) const { return localToCanvas().apply(local); }

    // Applies the authored anchored position once; every accessor does it on first use.
    void ensurePlaced() const;

protected:
    void onCreate() override { ensurePlaced(); }

private:
    friend class Canvas;
    Vec2 anchorReference() const;
    // Runs a change that may move the anchor references of the children, keeping their
    // anchored positions.
    template <class F> void changeKeepingChildren(F&& change);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};  // authored; after placement the local position holds it
    Vec2 sizeDelta_{100, 100};

    mutable bool placed_ = false;
};

// The rectangle of an object (its RectTransform), or none.
RectTransform* rectOf(const SceneObject* obj);
// Size of an object's rectangle in its parent's terms (zero without a RectTransform).
Vec2 rectSizeOf(const SceneObject* obj);
// Pivot-relative rectangle of an object (empty at the origin without a RectTransform).
render::Rect localRectOf(const SceneObject* obj);

}  // namespace sw::ui
