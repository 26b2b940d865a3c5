// A knife: thrown by the player, stuck in a target from the start, or a template of the collection.
#pragma once
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class Rigidbody2D;
class SpriteRenderer;

class Knife : public Component {
public:
    // Size of the upward impulse of a throw (world units x mass / s); Init sets it to 25.
    float speed = 25;
    // Thrown (or placed stuck): it cannot be thrown again.
    bool isFire = false;
    // Stuck in a target, or struck a stuck knife.
    bool isHitted = false;
    Ref<Rigidbody2D> rb;
    ClipRef thudsfx;
    ClipRef ThrowKnifeSfx;
    Ref<SpriteRenderer> sprRend;
    // The thrower shown with this knife in the collection.
    ObjRef gun;
    // The knife's number in the collection; chooses the thrower and the fire effect.
    int index = 0;

    static void fields(Fields<Knife>& f);
};

}  // namespace sw
