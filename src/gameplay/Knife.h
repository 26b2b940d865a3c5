// A knife: thrown by the player, stuck in a target from the start, or a template of the collection.
//
// Shape of a knife template (knife units; the hand scales a knife by 0.8, a target keeps it at 0.8
// on screen): the root's origin is where the blade meets the wood, the blade points up (+y) with
// its tip 0.23 above the origin, the handle below. The first box collider is the hit box from just
// above the origin down the whole knife (size [0.14, 1.02], offset [0, -0.49]); the second is kept
// switched off. The picture is a child at (0, -0.39) scaled 0.5 (a 64 x 256 picture at 100 pixels
// per unit is then 0.32 x 1.28) on the sorting layer "Target" at order -1, so the tip sinks behind
// the wood. Pre-stuck knives are placed by that origin 0.02 outside the rim, so thrown and placed
// knives look alike.
#pragma once
#include "platform/core/Signal.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class BoxCollider2D;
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

    // What a thrown knife that strikes a stuck one tells the controller, in this order: `Clash`
    // (the hand is emptied), `RunLost` when the clash ends the run (the clash effect), and one
    // second later `GameOver` (the first step of the run end).
    enum class Notice { Clash, RunLost, GameOver };
    Signal<Notice> notices;

    static void fields(Fields<Knife>& f);

    // Back to the waiting state: kinematic, speed 25, local scale (0.8, 0.8, 1).
    void Init();
    // The first box collider (the hit box) on or off; the second is always off.
    void SetCollider(bool isOn);
    void ThrowKnife();
    // At the end of the throw's frame: dynamic, the upward impulse, the throw sound.
    Routine EndFrame();
    // The fade-in step: sprite colour white with alpha valueA (0..1).
    void ShowKnife(float valueA);
    // Makes this knife one stuck in a target (the pre-stuck knives).
    void SetKnifeCircle();
    // The last knife of a stage flies straight up.
    void KnifeEnd();
    void gameOver();
    // Fades out over 2 s, then goes.
    void DestroyMe();

    void onCollisionEnter(const Collision2D& collision) override;

protected:
    void onCreate() override;

private:
    // The knife's two box colliders, in authored order (null where missing).
    BoxCollider2D* box(int i) const;
};

}  // namespace sw
