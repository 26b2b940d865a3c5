/*
 * Carries a target from its start to its break-up. The start picks a rim layout, fills the rim
 * with child objects and begins a rotation cycle in which each finished tween starts the next.
 * OnThud adds each thrown knife to hitedKnife; while the count is below totalKnife the knife
 * becomes a child and turns along, and once it is reached RelaseAllKnife flings the rim objects
 * away and emits brokenUp. Hit effects share one path that reuses finished particle objects.
 */
#include "gameplay/Circle.h"

#include <algorithm>
#include <cmath>

#include "gameplay/KeptEffects.h"
#include "gameplay/Knife.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "profile/GameManager.h"
#include "progression/PowerUpConfigs.h"
#include "gameplay/Sfx.h"
#include "services/SoundManager.h"

namespace sw {

namespace {
// Rim objects keep their on-screen size under a target scaled to 0.7 (0.8 / 0.7).
constexpr float kRimScale = 1.142857f;
// A step shorter than this would complete at once and start the next in the same frame.
constexpr float kShortestStep = 0.02f;
}  // namespace

void Circle::fields(Fields<Circle>& f) {
    f.add("totalKnife", &Circle::totalKnife, Range{1, 50})
        .add("RandomRotation", &Circle::RandomRotation)
        .add("RandomLevels", &Circle::RandomLevels)
        .add("hitParticle", &Circle::hitParticle)
        .add("splashParticle", &Circle::splashParticle)
        .add("isBoss", &Circle::isBoss)
        .add("circleStyle01", &Circle::circleStyle01)
        .add("circleStyle02", &Circle::circleStyle02)
        .add("circleStyle03", &Circle::circleStyle03)
        .add("circleStyle04", &Circle::circleStyle04)
        .add("circleStyleBreak01", &Circle::circleStyleBreak01)
        .add("circleStyleBreak02", &Circle::circleStyleBreak02)
        .add("circleStyleBreak03", &Circle::circleStyleBreak03)
        .add("circleStyleBreak04", &Circle::circleStyleBreak04)
        .add("hitedKnife", &Circle::hitedKnife)
        .add("woodHitSfx", &Circle::woodHitSfx)
        .add("LasthitSfx", &Circle::LasthitSfx);
}

void Circle::Spawn(const CircleData& data) {
    totalKnife = data.totalKnife;
    RandomLevels = data.RandomLevels;
    RandomRotation = data.RandomRotation;
}

namespace {
// A rim object let go at the break-up: it falls fast (gravity x5), spins (-20..20 x 35 degrees/s)
// and is pushed by (-side..side, up.x..up.y).
void fling(Rigidbody2D* rb, float side, Vec2 up) {
    if (!rb) return;
    rb->bodyType = BodyType::Dynamic;
    rb->gravityScale = 5;
    rb->freezeRotation = false;
    rb->angularVelocity = rnd::range(-20.0f, 20.0f) * 35;
    const float x = rnd::range(-side, side);
    rb->addForce({x, rnd::range(up.x, up.y)}, ForceMode2D::Impulse);
}

// The remainder of a negative stage is negative, so 20 is added to keep the band in 0 to 3: stage
// 27 gives 7 and band 1, stage -3 gives 17 and band 3.
int band(int stage) {
    int m = stage % 20;
    if (m < 0) m += 20;
    return m / 5;
}
}  // namespace

SpriteRef Circle::CreateStyleCircle(int stage) const {
    switch (band(stage)) {
        case 0: return circleStyle01;
        case 1: return circleStyle02;
        case 2: return circleStyle03;
        default: return circleStyle04;
    }
}

const TemplateRef<>& Circle::CreateStyleCircleBreak(int stage) const {
    switch (band(stage)) {
        case 0: return circleStyleBreak01;
        case 1: return circleStyleBreak02;
        case 2: return circleStyleBreak03;
        default: return circleStyleBreak04;
    }
}

// Null for an index outside RandomLevels. With an empty list every index is outside, so callers
// must handle null.
const LevelVariation* Circle::level() const {
    if (currentLevelndex < 0 || currentLevelndex >= int(RandomLevels.size())) return nullptr;
    return &RandomLevels[size_t(currentLevelndex)];
}

void Circle::onStart() {
    if (!isBoss)
        if (auto* sprite = getComponent<SpriteRenderer>()) sprite->sprite = CreateStyleCircle(GameManager::Stage());
    if (!RandomRotation.empty()) ApplyRotation();

    currentLevelndex = rnd::range(0, int(RandomLevels.size()));
    const LevelVariation* layout = level();
    log::info("Current Level" + std::to_string(currentLevelndex));
    log::info("Random apple: " + std::to_string(layout ? layout->applePosibility : 0.0f));
    // The rotation already runs, so such a target still turns. Leaving here also skips the
    // reserves and the effects built ahead; playParticle can still clone an effect when it needs
    // one.
    if (!layout) {
        log::warning(gameObject()->name + " has no layout; nothing is placed on its rim");
        return;
    }
    const float r = rnd::value();
    const float g = float(PowerUpConfigs::Instance().GetValuePowerUp(PowerUpType::GOLDEN_APPLE));
    // The power-up value is a percentage taken off the roll: with r = 0.5 and g = 20 the compared
    // value is 0.4, so a layout chance of 0.45 places apples where the bare roll would not.
    if (r - r * g / 100 < layout->applePosibility) SpawnApple();
    SpawnKnife();
    // Every knife thrown at it sticks in it: room for them all now, not as they hit.
    const size_t thrown = size_t(std::max(totalKnife, 0));
    hitedKnife.reserve(thrown);
    gameObject()->reserveChildren(size_t(gameObject()->childCount()) + thrown);
    // The effects of its hits are built now, so that no hit builds one.
    effects::buildAhead(hitParticle.tmpl);
    effects::buildAhead(splashParticle.tmpl);
}

void Circle::ApplyRotation() {
    const int n = int(RandomRotation.size());
    if (n == 0) return;
    // The index moves on before it is used, so with three steps the first one played is index 1,
    // then 2, then 0. A single step repeats itself.
    currentRoationIndex = (currentRoationIndex + 1) % n;
    const RotationVariation& step = RandomRotation[size_t(currentRoationIndex)];
    SceneObject* o = gameObject();
    Ref<Circle> self(this);
    // The step's z is added to the current angle, so steps are turns and not absolute angles: from
    // 30 with z = 90 the tween ends at 120.
    desRotate = tween::rotateZ(o, o->localRotation() + step.z, std::max(step.time, kShortestStep))
                    .setCurve(step.curve)
                    .setOnComplete([self] {
                        if (Circle* c = self.get()) c->ApplyRotation();
                    });
}

// The bump that CircleParticle starts is a tween of its own, so it goes on while the rotation is
// paused.
void Circle::PauseRotation(Knife* k) {
    CircleParticle(k);
    desRotate.pause();
}

void Circle::ResumeRotation() { desRotate.resume(); }

void Circle::SpawnApple() {
    const LevelVariation* layout = level();
    if (!layout) return;
    for (float angle : layout->AppleAngles) {
        SceneObject* apple = supply.apple.instantiate();
        if (!apple) return;
        apple->setParent(gameObject());
        setPosInCircle(gameObject(), apple, angle, 0.28f, -90);
        // Has to follow setPosInCircle, which leaves kRimScale on the object; apples use scale 1
        // instead.
        apple->setLocalScale({1, 1, 1});
    }
}

void Circle::SpawnKnife() {
    const LevelVariation* layout = level();
    if (!layout) return;
    for (float angle : layout->KnifeAngles) {
        // Always the default knife, whatever knife the player throws.
        SceneObject* o = supply.knife.instantiate(gameObject(), true);
        if (!o) return;
        if (Knife* k = o->getComponent<Knife>()) k->SetKnifeCircle();
        setPosInCircle(gameObject(), o, angle, 0.02f, 90);
    }
}

void Circle::setPosInCircle(SceneObject* circle, SceneObject* obj, float angle, float spaceBetweenCircleAndObject,
                            float objAngelOffset) {
    // Sine gives x and cosine gives y, which makes the angle run clockwise: 0 becomes the
    // direction (1, 0), and 90 becomes (0, -1), the bottom of the rim.
    const float t = (angle + 90) * kDeg2Rad;
    const Vec2 dir{std::sin(t), std::cos(t)};
    const auto* collider = circle->getComponent<CircleCollider2D>();
    const float d = (collider ? collider->radius : 0.0f) + spaceBetweenCircleAndObject;
    const Vec3 c = circle->localPosition();
    obj->setLocalPosition({c.x + d * dir.x, c.y + d * dir.y, 0});
    obj->setLocalRotation(objAngelOffset - angle);
    obj->setLocalScale({kRimScale, kRimScale, kRimScale});
}

// Tries three sources in turn: a kept object to replay, one built ahead, then a fresh clone. Only
// the last two reach the code that keeps an effect, since a replayed one is kept already.
void Circle::playParticle(Vec3 pos, const TemplateRef<>& _particle) {
    if (SceneObject* fx = effects::replayKept(_particle.tmpl)) {
        fx->setPosition(pos);
        if (auto* ps = fx->getComponentInChildren<ParticleSystem>()) ps->play();
        return;
    }
    SceneObject* fx = effects::takeAhead(_particle.tmpl);
    if (!fx) fx = _particle.instantiate();
    if (!fx) return;
    fx->setPosition(pos);
    auto* ps = fx->getComponentInChildren<ParticleSystem>();
    if (!ps) return;
    ps->play();
    // An effect that ends by itself is kept for the next time.
    if (ps->removeWhenFinished && !ps->settings().looping) {
        ps->hideWhenFinished = true;
        effects::keep(_particle.tmpl, ps, fx);
    }
}

void Circle::CircleParticle(Knife* k) {
    if (k) playParticle(k->gameObject()->position(), hitParticle);
    SceneObject* o = gameObject();
    // A bump that starts while the last one runs would start from the raised position and leave
    // the target raised, so each bump starts from the resting height.
    if (bumped_ && bump_.isActive()) {
        bump_.cancel();
        Vec3 p = o->localPosition();
        o->setLocalPosition({p.x, restY_, p.z});
    }
    restY_ = o->localPosition().y;
    bumped_ = true;
    bump_ = tween::moveLocalY(o, 0.2f, 0.05f).setLoopPingPong(1);
}

// The knife is listed before the count is compared, so it counts itself: with totalKnife 5, the
// first four knives become children of the target and the fifth takes the break-up branch. That
// last knife is never made a child here, so the loop in RelaseAllKnife does not handle it;
// KnifeEnd does.
void Circle::OnThud(Knife* k) {
    if (!k) return;
    if (Rigidbody2D* rb = k->rb.get()) rb->bodyType = BodyType::Kinematic;
    k->isHitted = true;
    hitedKnife.push_back(k);
    CircleParticle(k);
    const SceneObject* point = supply.centre.get();
    const Vec3 centre = point ? point->position() : gameObject()->position();
    if (int(hitedKnife.size()) < totalKnife) {
        if (Rigidbody2D* rb = k->rb.get()) {
            rb->velocity = {0, 0};
            rb->angularVelocity = 0;
        }
        k->gameObject()->setParent(gameObject(), true);
        k->gameObject()->setLocalScale({kRimScale, kRimScale, 0});
        playParticle(centre, splashParticle);
        playSfx(woodHitSfx, 1.0f);
    } else {
        playParticle(centre, supply.lastKnifeEffect);
        k->KnifeEnd();
        startRoutine(RelaseAllKnife());
        playSfx(LasthitSfx, 1.0f);
    }
    // Goes up by one for each stuck knife, the last included. ContentProver compares this score
    // with a case's knife total, so another step here would falsify its results.
    GameManager::setScore(addSaturated(GameManager::score(), 1));
}

Routine Circle::RelaseAllKnife() {
    SceneObject* self = gameObject();
    tween::cancelAll(self);
    bumped_ = false;
    playParticle(self->position(), isBoss ? circleStyleBreak01 : CreateStyleCircleBreak(GameManager::Stage()));
    auto* sprite = getComponent<SpriteRenderer>();
    if (sprite) sprite->setEnabled(false);
    const int order = sprite ? sprite->sortingOrder + 1 : 1;

    // A copy, so changes to the real child list cannot disturb the loop. Children are chosen by
    // tag, which covers the knives placed at the start as well as the thrown ones; hitedKnife
    // lists only the latter.
    std::vector<SceneObject*> children = self->children();
    for (SceneObject* child : children) {
        if (child->tag == "Knife") {
            std::vector<BoxCollider2D*> boxes;
            child->getComponents(boxes);
            for (BoxCollider2D* b : boxes) b->setEnabled(false);
            fling(child->getComponent<Rigidbody2D>(), 30, {8, 15});
            if (Knife* k = child->getComponent<Knife>()) {
                if (SpriteRenderer* s = k->sprRend.get()) s->sortingOrder = order;
                k->DestroyMe();
            }
        } else if (child->tag == "Apple") {
            fling(child->getComponentInChildren<Rigidbody2D>(), 6, {5, 10});
            if (auto* c = child->getComponentInChildren<CircleCollider2D>()) c->setEnabled(false);
            if (auto* s = child->getComponentInChildren<SpriteRenderer>()) s->sortingOrder = order;
        }
    }
    // The target is only hidden and loses its collider here; destroyMeAndAllKnives is what removes
    // the object.
    if (auto* c = getComponent<CircleCollider2D>()) c->setEnabled(false);
    // The routine belongs to this component: if the target is destroyed or deactivated during the
    // wait, brokenUp is not emitted.
    co_await waitSeconds(0.7f);
    brokenUp.emit();
}

// Goes through the list as well as destroying the target, because the last knife was not made a
// child in OnThud. Knives that are already gone give null and are skipped.
void Circle::destroyMeAndAllKnives() {
    for (const Ref<Knife>& k : hitedKnife)
        if (Knife* knife = k.get()) world().destroy(knife->gameObject());
    world().destroy(gameObject());
}

bool checkCircleTemplate(const std::string& path, std::vector<std::string>& errors) {
    // The caller's list may already hold errors from other files, so success means that the count
    // did not grow: 3 on entry and 3 at the end is a pass.
    size_t before = errors.size();
    if (!assetcheck::checkTemplate(path, "Circle", errors)) return false;
    Template* t = Template::load(path);
    SceneObject* root = t ? t->prototype() : nullptr;
    if (const Circle* c = root ? root->getComponent<Circle>() : nullptr)
        checkRotationSteps(c->RandomRotation, assets::fileFor(path).string() + ": Circle.RandomRotation", errors);
    return errors.size() == before;
}

}  // namespace sw
