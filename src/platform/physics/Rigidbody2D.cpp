/*
 * Hands a body's life cycle, pushes and pose queries to Physics2D and simulates nothing itself.
 * Enabling attaches the body and disabling releases it. onDestroy and the destructor both forget
 * it, so forgetBody has to cope with a second call for the same body.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Physics2D.h"
#include "platform/scene/SceneObject.h"

namespace sw {

void Rigidbody2D::fields(Fields<Rigidbody2D>& f) {
    f.add("bodyType", &Rigidbody2D::bodyType)
        .add("velocity", &Rigidbody2D::velocity)
        .add("angularVelocity", &Rigidbody2D::angularVelocity)
        .add("gravityScale", &Rigidbody2D::gravityScale)
        .add("freezeRotation", &Rigidbody2D::freezeRotation)
        .add("mass", &Rigidbody2D::mass)
        .add("bullet", &Rigidbody2D::bullet);
}

Rigidbody2D::~Rigidbody2D() { Physics2D::forgetBody(*this); }

void Rigidbody2D::onEnable() { Physics2D::attachBody(*this); }
void Rigidbody2D::onDisable() { Physics2D::releaseBody(*this); }
void Rigidbody2D::onDestroy() { Physics2D::forgetBody(*this); }

Vec2 Rigidbody2D::position() const {
    Vec2 p;
    float deg;
    return Physics2D::bodyPose(*this, p, deg) ? p : gameObject()->position().xy();
}

float Rigidbody2D::rotation() const {
    Vec2 p;
    // Stays uninitialised until bodyPose fills it, so it may be read only when that call returns
    // true.
    float deg;
    return Physics2D::bodyPose(*this, p, deg) ? deg : gameObject()->rotation();
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) { Physics2D::queueForce(*this, force, mode); }

}  // namespace sw
