/*
 * Carries a knife from the hand to its end. ThrowKnife marks it fired and EndFrame launches it one
 * step later; onCollisionEnter then decides between a clash, a hit on the target and a contact to
 * ignore. The flags isFire and isHitted, with the global isGameOver, keep each outcome from
 * happening twice. Other objects follow the knife through `notices`.
 */
#include "gameplay/Knife.h"

#include "gameplay/Circle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "profile/GameManager.h"
#include "gameplay/Sfx.h"
#include "services/SoundManager.h"

namespace sw {

void Knife::fields(Fields<Knife>& f) {
    f.add("speed", &Knife::speed, Range{0, 500})
        .add("isFire", &Knife::isFire)
        .add("isHitted", &Knife::isHitted)
        .add("rb", &Knife::rb)
        .add("thudsfx", &Knife::thudsfx)
        .add("ThrowKnifeSfx", &Knife::ThrowKnifeSfx)
        .add("sprRend", &Knife::sprRend)
        .add("gun", &Knife::gun)
        .add("index", &Knife::index);
}

void Knife::onCreate() {
    gameObject()->layer = layers::id("KnifeFire");
    Init();
}

void Knife::Init() {
    rb = getComponent<Rigidbody2D>();
    if (Rigidbody2D* body = rb.get()) body->bodyType = BodyType::Kinematic;
    // Replaces any earlier value, so the impulse in EndFrame is 25 unless `speed` is changed after
    // Init.
    speed = 25;
    gameObject()->setLocalScale({0.8f, 0.8f, 1});
}

BoxCollider2D* Knife::box(int i) const { return gameObject()->nthComponent<BoxCollider2D>(i); }

// Only the first box ever collides; the second is switched off whichever value is passed.
void Knife::SetCollider(bool isOn) {
    if (BoxCollider2D* hit = box(0)) hit->setEnabled(isOn);
    if (BoxCollider2D* spare = box(1)) spare->setEnabled(false);
}

// isFire is set at once, so a second call before the launch does nothing.
void Knife::ThrowKnife() {
    if (isFire || GameManager::isGameOver) return;
    gameObject()->setActive(true);
    isFire = true;
    SetCollider(true);
    if (!rb) rb = getComponent<Rigidbody2D>();
    startRoutine(EndFrame());
}

Routine Knife::EndFrame() {
    // The body stays kinematic until the frame ends, and the impulse needs it dynamic, so the type
    // changes first.
    co_await waitEndOfFrame();
    if (Rigidbody2D* body = rb.get()) {
        body->bodyType = BodyType::Dynamic;
        body->addForce({0, speed}, ForceMode2D::Impulse);
    }
    playSfx(ThrowKnifeSfx, 1.0f);
}

void Knife::ShowKnife(float valueA) {
    if (SpriteRenderer* s = sprRend.get()) s->color = {1, 1, 1, valueA};
}

// Makes this a knife already stuck in the target: with isHitted set, a thrown knife that touches
// it counts as a clash.
void Knife::SetKnifeCircle() {
    gameObject()->layer = layers::id("Thudted");
    isFire = true;
    isHitted = true;
    SetCollider(true);
}

void Knife::KnifeEnd() {
    if (Rigidbody2D* body = rb.get()) body->velocity = {0, rnd::range(20.0f, 30.0f)};
}

void Knife::gameOver() { notices.emit(Notice::GameOver); }

// Fades for two seconds, then destroys the whole object, even when the sprite sits on another one.
// The reference covers an object destroyed earlier.
void Knife::DestroyMe() {
    SceneObject* faded = sprRend ? sprRend->gameObject() : gameObject();
    ObjRef self = gameObject();
    tween::alpha(faded, 0, 2.0f).setOnComplete([self] {
        if (SceneObject* o = self.get()) world().destroy(o);
    });
}

void Knife::onCollisionEnter(const Collision2D& collision) {
    SceneObject* other = collision.otherObject;
    if (!other) return;
    const Knife* otherKnife = other->tag == "Knife" ? other->getComponent<Knife>() : nullptr;

    // Only the flying knife passes this test. The stuck one has isHitted set, so its own callback
    // cannot end the run.
    if (otherKnife && !isHitted && otherKnife->isHitted && isFire) {
        // A second clash while the run is already ending bounces the same way but does not end
        // the run a second time.
        const bool endsRun = !GameManager::isGameOver;
        isHitted = true;
        GameManager::isGameOver = true;
        notices.emit(Notice::Clash);
        SetCollider(true);
        playSfx(thudsfx, 1.0f);
        if (SoundManager* sm = SoundManager::instance.get()) sm->playVibrate();
        if (Rigidbody2D* body = rb.get()) {
            // Rotation must be freed for the spin to show; the draw of 20 to 50 times 25 gives 500
            // to 1250.
            body->freezeRotation = false;
            const float vx = rnd::range(-2.0f, 2.0f);
            body->velocity = {vx, rnd::range(-13.0f, -8.0f)};
            body->angularVelocity = rnd::range(20.0f, 50.0f) * 25;
        }
        DestroyMe();
        if (!endsRun) return;
        notices.emit(Notice::RunLost);
        if (Circle* target = world().findObjectOfType<Circle>()) target->PauseRotation(this);
        Ref<Knife> self(this);
        // The GameOver notice comes one second after RunLost, well before the two-second fade
        // destroys the knife.
        invoke(1.0f, [self] {
            if (Knife* k = self.get()) k->gameOver();
        });
        log::info("Game  Over from Knife");
        return;
    }
    if (other->tag == "Wood" && !isHitted && !GameManager::isGameOver) {
        gameObject()->layer = layers::id("Thudted");
        if (Circle* target = other->getComponent<Circle>()) target->OnThud(this);
        return;
    }
    // Whatever is left, such as wood touched once the run is lost, is ignored from now on by both
    // boxes, so the knife passes through.
    if (Collider2D* theirs = collision.otherCollider)
        for (int i = 0; i < 2; ++i)
            if (BoxCollider2D* mine = box(i)) Physics2D::ignoreCollision(*theirs, *mine);
}

}  // namespace sw
