#include "outcome/BossScreens.h"

#include "gameplay/GamePlayManager.h"

namespace sw {

void BossScreens::onCreate() { listen(); }

// A controller made after this holder is heard from the first frame on.
void BossScreens::onStart() {
    if (!started_) listen();
}

bool BossScreens::listen() {
    GamePlayManager* run = GamePlayManager::instance.get();
    if (!run) return false;
    Ref<BossScreens> self(this);
    started_ = run->bossFightStarted.connect([self] {
        if (BossScreens* s = self.get())
            if (BossFightDialog* d = s->bossFight.get()) d->ShowDialog({}, nullptr);
    });
    // Without its screen the controller goes on by itself, so only a holder with one listens.
    if (bossDefeated)
        defeated_ = run->bossDefeated.connect([self](int doubleXp) {
            BossScreens* s = self.get();
            BossDefeatedDialog* d = s ? s->bossDefeated.get() : nullptr;
            if (d) d->ShowDialog(doubleXp, nullptr);
            else if (GamePlayManager* g = GamePlayManager::instance.get()) g->ShowEnd();
        });
    return true;
}

void BossScreens::onDestroy() {
    started_.reset();
    defeated_.reset();
}

}  // namespace sw
