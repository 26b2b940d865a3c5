// Base of the 2D colliders: offset, trigger flag, and the link to the physics backend.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class Rigidbody2D;
namespace detail {
struct ColliderState;
struct Access;
}  // namespace detail

// A collider moves with the nearest live Rigidbody2D on its object or an ancestor; without one it
// follows its own object like a kinematic body. It takes part in contacts only while live (enabled,
// object active); disabling or removing it drops it, and its pending contacts, at once. Its
// object's `layer` picks the collision-matrix row. Field changes are picked up at the next step.
class Collider2D : public Component {
public:
    Vec2 offset;             // centre in the object's local units (scaled with it)
    bool isTrigger = false;  // reports trigger contacts and never pushes

    template <class T>
    static void fields(Fields<T>& f) {
        f.add("offset", &Collider2D::offset).add("isTrigger", &Collider2D::isTrigger);
    }

    ~Collider2D() override;

    // The body it moves with (null when it follows its object on its own).
    Rigidbody2D* attachedRigidbody() const;

    enum class Shape { Box, Circle };
    Shape shape() const { return shape_; }

protected:
    explicit Collider2D(Shape shape) : shape_(shape) {}

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2D;
    friend struct detail::Access;
    const Shape shape_;
    detail::ColliderState* state_ = nullptr;
    // Its record while disabled, taken back when enabled again.
    detail::ColliderState* parked_ = nullptr;
};

}  // namespace sw
