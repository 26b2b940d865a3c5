#include "gameplay/Apple.h"

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "profile/GameManager.h"
#include "gameplay/Sfx.h"
#include "services/SoundManager.h"

namespace sw {

void Apple::fields(Fields<Apple>& f) {
    f.add("splatApple", &Apple::splatApple).add("Sprite", &Apple::Sprite).add("appleHitSfx", &Apple::appleHitSfx);
}

void Apple::onStart() {
    rb = gameObject()->getComponentInChildren<Rigidbody2D>(true);
    // It turns with the target as a child of it.
    if (Rigidbody2D* body = rb.get()) body->bodyType = BodyType::Kinematic;
}

void Apple::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject() || other.gameObject()->tag != "Knife") return;
    playSfx(appleHitSfx, 1.0f);
    GameManager::setApple(addSaturated(GameManager::Apple(), 1));
    gameObject()->setParent(nullptr, true);
    // Off at the first contact, so a knife passing through counts once.
    if (auto* c = gameObject()->getComponentInChildren<CircleCollider2D>(true)) c->setEnabled(false);
    if (SpriteRenderer* s = Sprite.get()) s->setEnabled(false);
    if (ParticleSystem* p = splatApple.get()) p->play();
    world().destroy(gameObject(), 3.0f);
}

}  // namespace sw
