// The hand: the throw command, the knives made in advance, the thrower and the fire effect.
#include "gameplay/GamePlayManager.h"

#include "collection/ShopConfig.h"
#include "gameplay/Circle.h"
#include "gameplay/Fire.h"
#include "gameplay/Gun.h"
#include "gameplay/Knife.h"
#include "gameplay/KnifeCounter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "profile/GameManager.h"

namespace sw {

// Every index gives 0, 1 or 2, with inclusive upper bounds: 3 gives 0, 4 and 21 give 1, and 22
// gives 2. The function does not know the length of fireTemplate, so SpawnFire checks the entry
// against it.
int fireEntryForIndex(int h) {
    if (h <= 0) return 2;
    if (h <= 3) return 0;
    if (h <= 21) return 1;
    return 2;
}

// The count must go up before vGenerateKnife runs, since that compares it with the target's
// totalKnife. With totalKnife 7, the seventh throw raises the count to 7, no knife follows, and
// currentKnife stays the one in flight, so further presses end at the isFire check.
void GamePlayManager::OnHitKnife() {
    Knife* k = currentKnife.get();
    if (GameManager::isGameOver || !k || k->isFire) return;
    // SpawnTempKnife hands knives over inactive, and a press may come before the 0.25 s reveal has
    // run its course.
    k->gameObject()->setActive(true);
    setTotalSpawnKnife(totalSpawnKnife() + 1);
    if (KnifeCounter* counter = KnifeCounter::intance.get()) counter->setHitedKnife(totalSpawnKnife());
    k->ThrowKnife();
    if (Animator* a = anima.get()) a->play("Move");
    if (Animator* a = fireAnima.get()) a->play("FF");
    // Each throw starts its own wait and does not stop an earlier one: throws at 0 s and 0.2 s
    // return to idle at 0.3 s and again at 0.5 s.
    startRoutine(WaitAnim());
    vGenerateKnife();
}

// Both animators are looked up after the wait, because a continue may have replaced the thrower in
// the meantime.
Routine GamePlayManager::WaitAnim() {
    co_await waitSeconds(0.3f);
    if (Animator* a = anima.get()) a->play("Idle");
    if (Animator* a = fireAnima.get()) a->play("IdleFire");
}

void GamePlayManager::vGenerateKnife() {
    Circle* circle = currentCircle.get();
    // Leaving here keeps currentKnife as it was, so the last knife thrown remains the current one;
    // OffTempKnife relies on that.
    if (!circle || totalSpawnKnife() >= circle->totalKnife || GameManager::isGameOver) return;
    Knife* k = GetTempKnife();
    // Assigned even when no knife could be made: currentKnife is then empty and OnHitKnife ignores
    // the press.
    currentKnife = k;
    if (!k) return;
    SceneObject* o = k->gameObject();
    // The knife was made one unit below the spawn point and is its child, so moving local y to 0
    // lifts it into the hand.
    tween::moveLocalY(o, 0, 0.18f);
    o->name = "Knife" + std::to_string(totalSpawnKnife());
    Ref<Knife> ref(k);
    tween::value(o, 0, 1, 0.25f).setOnUpdate([ref](float a) {
        if (Knife* kk = ref.get()) kk->ShowKnife(a);
    });
}

// Takes knives from the front of the list and drops entries whose knife no longer exists. Only an
// empty list leads to a knife being built on the spot, with the same setup as in fillHand.
Knife* GamePlayManager::GetTempKnife() {
    while (!listTempKnives.empty()) {
        Ref<Knife> k = listTempKnives.front();
        listTempKnives.erase(listTempKnives.begin());
        if (k) return k.get();
    }
    Knife* k = SpawnTempKnife();
    if (!k) return nullptr;
    k->Init();
    if (k->rb) k->rb->bodyType = BodyType::Dynamic;
    return k;
}

void GamePlayManager::fillHand(int throws) {
    // Dead entries go first so that the size counts usable knives only. With throws 9 and four
    // live knives out of five entries, five are made; a list that already holds enough is left
    // alone.
    std::erase_if(listTempKnives, [](const Ref<Knife>& k) { return !k; });
    for (int i = int(listTempKnives.size()); i < throws; ++i) {
        Knife* k = SpawnTempKnife();
        // The next attempt would meet the same missing template or point, so the loop ends;
        // GetTempKnife tries again when a knife is needed.
        if (!k) break;
        k->Init();
        if (k->rb) k->rb->bodyType = BodyType::Dynamic;
        listTempKnives.push_back(k);
    }
}

Knife* GamePlayManager::SpawnTempKnife() {
    const TemplateRef<Knife>& selected = ShopConfig::Instance().knifeSelected;
    const TemplateRef<Knife>& tmpl = selected ? selected : knifeTemplate;
    SceneObject* point = KnifeSpawnPoint.get();
    if (!tmpl || !point) {
        log::error("No knife to make: " + std::string(!point ? "KnifeSpawnPoint is missing" : "knifeTemplate is missing"));
        return nullptr;
    }
    // The start position for the rise in vGenerateKnife, one unit under the hand.
    const Vec3 p = point->position();
    SceneObject* clone = tmpl.instantiate(Vec3{p.x, p.y - 1, p.z}, 0, point);
    if (!clone) return nullptr;
    clone->setActive(false);
    Knife* k = clone->getComponent<Knife>();
    if (!k) {
        log::error("Template " + tmpl.path + " has no Knife");
        return nullptr;
    }
    // A clash empties the hand, its effect follows when it ends the run, and a second later the
    // run end begins.
    Ref<GamePlayManager> self(this);
    k->notices.listen([self](Knife::Notice notice) {
        GamePlayManager* g = self.get();
        if (!g) return;
        switch (notice) {
            case Knife::Notice::Clash: g->OffTempKnife(); break;
            case Knife::Notice::RunLost: g->PlayParticleGameOver(); break;
            case Knife::Notice::GameOver: g->GameOver(); break;
        }
    });
    return k;
}

// Runs at the clash and again from GameOver; repeating it changes nothing. Knives still in
// listTempKnives need no hiding, as they were made inactive.
void GamePlayManager::OffTempKnife() {
    // After the last throw of a stage the knife in flight is still the current one: hiding it
    // would drop its bounce and the game over it counts down to, and the run would never end.
    if (Knife* k = currentKnife.get(); k && !k->isFire) k->gameObject()->setActive(false);
}

Gun* GamePlayManager::SpawnGun() {
    SceneObject* point = KnifeSpawnPoint.get();
    if (!point || gunTemplate.empty()) return nullptr;
    int index = h;
    if (index < 0 || index >= int(gunTemplate.size())) {
        log::warning("gunTemplate has no entry " + std::to_string(h) + "; the first stands in");
        index = 0;
    }
    SceneObject* clone = gunTemplate[size_t(index)].instantiate(point->position(), 0, point);
    if (!clone) return nullptr;
    clone->setLocalScale({1, 1, 1});
    // Kept so that Continue can destroy this thrower before making its replacement.
    thrower_ = clone->ref();
    anima = clone->getComponentInChildren<Animator>(true);
    // A continue makes a thrower in the middle of a target: bound now, its first step allocates
    // nothing.
    if (Animator* a = anima.get()) a->prepare();
    // May be null when the clone carries no Gun, although thrower_ and anima are already set by
    // then.
    return clone->getComponent<Gun>();
}

// Unlike SpawnGun, a missing entry has no substitute: the run goes on without the effect, and the
// users of fireAnima check for that.
void GamePlayManager::SpawnFire() {
    SceneObject* point = KnifeSpawnPoint.get();
    const int entry = fireEntryForIndex(h);
    if (!point || entry >= int(fireTemplate.size())) {
        if (point) log::warning("fireTemplate has no entry " + std::to_string(entry));
        return;
    }
    if (SceneObject* clone = fireTemplate[size_t(entry)].instantiate(point->position(), 0, point))
        fireAnima = clone->getComponentInChildren<Animator>(true);
}

}  // namespace sw
