// A 2D rigid body: how its scene object moves under the physics step.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Roles.h"

namespace sw {

namespace detail {
struct BodyState;
struct Access;
}

enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static constexpr std::pair<const char*, BodyType> values[] = {
        {"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}};
};

// Impulse: an instant change of momentum. Force: spread over the next fixed step.
enum class ForceMode2D { Force, Impulse };

// Dynamic bodies move under gravity, impulses and contacts and drive their object's world pose
// after each step. Kinematic bodies follow their object's world pose (a child of a turning target
// turns with it) plus their own `velocity`; they reach the pose by a velocity over the step rather
// than a jump, so the contacts on the way are found. Static bodies only follow moves.
// The fields are read at the start of every fixed step; write them directly. After a step a dynamic
// body's `velocity` and `angularVelocity` hold what the solver left.
class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    Vec2 velocity;                // world units/s
    float angularVelocity = 0;    // degrees/s, counter-clockwise
    float gravityScale = 1;
    bool freezeRotation = false;  // true: contacts and impulses never turn the body
    float mass = 1;               // an impulse of 1 changes the velocity by 1/mass
    // Continuous collision also against other dynamic bodies (against kinematic and static
    // bodies it is always on).
    bool bullet = true;

    static void fields(Fields<Rigidbody2D>& f);

    ~Rigidbody2D() override;

    // Only a dynamic body reacts; the push is applied at the next fixed step.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    // Where the solver has the body (world units, degrees); its object's pose before the first step.
    Vec2 position() const;
    float rotation() const;

    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    bool isDynamic() const { return bodyType == BodyType::Dynamic; }

    uint32_t roles() const override { return role::kRigidbody2D; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2D;
    friend struct detail::Access;
    detail::BodyState* state_ = nullptr;
    // Its record while disabled, taken back when enabled again.
    detail::BodyState* parked_ = nullptr;
};

}  // namespace sw
