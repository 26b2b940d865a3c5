// An apple on a target's rim: a knife that touches it earns one apple.
#pragma once
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;

class Apple : public Component {
public:
    Ref<ParticleSystem> splatApple;
    Ref<SpriteRenderer> Sprite;
    ClipRef appleHitSfx;
    // Found before the first frame (run-time state): the first rigid body on the apple or its children.
    Ref<Rigidbody2D> rb;

    static void fields(Fields<Apple>& f);

    void onTriggerEnter(Collider2D& other) override;

protected:
    void onStart() override;
};

}  // namespace sw
