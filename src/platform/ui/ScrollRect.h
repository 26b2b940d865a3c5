// A scroll view: a content rectangle dragged inside a viewport, horizontally and/or vertically,
// that glides on after a flick (inertia with deceleration) and springs back from the edges.
//
// Drags reach it through the event system; a press stops a glide. Positions are the content's
// anchored position in its parent (normally the viewport), canvas units; velocity in canvas
// units per second of real (unscaled) time.
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace sw::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Elastic: seconds the content takes to spring back inside.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;
    // The visible rectangle; none: this object's.
    Ref<RectTransform> viewport;

    // The normalized position after every move of the content.
    Event<Vec2> onValueChanged;

    static void fields(Fields<ScrollRect>& f);

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    // Stops a glide at once.
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0..1 per axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);

    void onInitializePotentialDrag(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;

protected:
    void onLateUpdate() override;
    void onDisable() override;

private:
    RectTransform* viewRect() const;
    struct Bounds {
        Vec2 min, max;
    };
    Bounds viewBounds() const;
    Bounds contentBounds() const;
    // How far the content must move back so that it covers the viewport after moving by delta.
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentPosition(Vec2 p);
    bool pointerToView(Vec2 screen, Vec2& local) const;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
};

}  // namespace sw::ui

namespace sw {
template <>
struct EnumNames<ui::MovementType> {
    static constexpr std::pair<const char*, ui::MovementType> values[] = {
        {"Unrestricted", ui::MovementType::Unrestricted}, {"Elastic", ui::MovementType::Elastic},
        {"Clamped", ui::MovementType::Clamped}};
};
}  // namespace sw
