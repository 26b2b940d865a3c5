// The stages of a run: set-up, the target of each stage, the next stage, bosses and the end of a cycle.
#include "gameplay/GamePlayManager.h"

#include <functional>

#include "collection/KnifeShop.h"
#include "collection/ShopConfig.h"
#include "collection/UnlockKnifeDialog.h"
#include "gameplay/Circle.h"
#include "progression/JoinGameHelper.h"
#include "gameplay/Knife.h"
#include "gameplay/KnifeCounter.h"
#include "framework/GUIManager.h"
#include "progression/EndChallengeDialog.h"
#include "gameplay/Sfx.h"
#include "gameplay/StageCounter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Image.h"
#include "profile/GameManager.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"

namespace sw {

// Needs a count of at least 1. A count of 0 would give the bounds 0 and -1, so playOneOf returns
// before calling this with an empty list.
int drawSoundIndex(int count) { return rnd::range(0, count - 1); }

// Stage 7 of a 50-entry list gives index 6, while stage 51 draws from index 11 upwards. With a
// very short list the draw's bounds can lie outside it, so spawnCircle checks the result before
// indexing.
int normalTemplateIndex(int stage, int count) {
    // A list shorter than the stages it should cover draws like the late stages.
    if (stage > 50 || stage - 1 >= count) return rnd::range(11, count - 1);
    return stage - 1;
}

// Resets the run's state before anything reads it: spawnCircle picks the target from the stage
// number set here, and Knife::ThrowKnife refuses to throw while isGameOver is still true.
void GamePlayManager::startGame() {
    setShown(fireBtn, true);
    GameManager::setScore(0);
    GameManager::setStage(1);
    GameManager::isGameOver = false;
    usedAdContinue = false;
    if (isDebug) GameManager::setStage(cLevel);
    // A debug start at a boss stage has no boss cloned ahead by the stage before: draw one now,
    // or the run would wait for a target forever.
    if (isDebug && mode() == GameMode::Normal && isBossStage()) {
        startRoutine(OnBossFightStart());
        // The routine calls setupGame itself after its wait; going on from here would set the same
        // stage up twice.
        return;
    }
    setupGame();
}

// The order matters: spawnCircle sets currentCircle, and that target's totalKnife then sizes both
// the counter and the hand. On a normal boss stage the boss must already be in tempCircle, because
// spawnCircle places none there.
void GamePlayManager::setupGame() {
    setShown(fireBtn, true);
    // Reveals the boss that OnBossFightStart cloned and hid.
    setShown(tempCircle, true);

    JoinGameHelper* join = JoinGameHelper::Instance();
    if (const GameData* data = join->GetCircleData()) circleData = *data;
    else circleData.reset();
    // Only a first value: spawnCircle sets it again by mode, so normal play counts five stages
    // even if challenge data is present.
    totalStage = circleData ? int(circleData->circles.size()) : 5;

    if (mode() == GameMode::Challenge) {
        const ChallengeConfig* chall = ChallengeConfigs::Instance().challengeSelected;
        if (bgUp && bgDown && chall && chall->bgGame) {
            bgUp->sprite = chall->bgGame;
            bgDown->sprite = chall->bgGame;
        }
    }

    spawnCircle();

    Circle* circle = currentCircle.get();
    // Without a target the counter and the hand are set up for zero knives.
    const int knives = circle ? circle->totalKnife : 0;
    setTotalSpawnKnife(0);
    if (KnifeCounter* counter = KnifeCounter::intance.get()) counter->setUpCounter(knives);

    // Read before fillHand, which would otherwise make the hand look filled at the start of a run
    // too.
    const bool handEmpty = listTempKnives.empty();
    fillHand(knives);
    // The thrower and the fire effect stay for the whole run. A run that starts past stage 1 (the
    // debug start) gets them at its first stage too.
    if (handEmpty && (GameManager::Stage() == 1 || !anima)) {
        SpawnGun();
        SpawnFire();
    }
    vGenerateKnife();
}

// Clones the target under circleSpawnPoint and leaves it in tempCircle; spawnCircle makes it
// currentCircle later. The target before it is not removed here, as NextLevel has already told it
// to go.
void GamePlayManager::placeTarget(const TemplateRef<Circle>& wanted) {
    SceneObject* point = circleSpawnPoint.get();
    // A target that did not load, or has no Circle at its root, would leave the stage waiting
    // for ever: the first usable normal target stands in.
    const TemplateRef<Circle>* use = &wanted;
    if (!wanted.get()) {
        use = nullptr;
        for (const TemplateRef<Circle>& t : circleTemplates)
            if (t.get()) {
                use = &t;
                break;
            }
        // A reference with an empty path named no target, so its replacement is placed without a
        // message.
        if (!wanted.path.empty())
            log::error("Target \"" + wanted.path + "\" has no Circle to play" +
                       (use ? "; placing \"" + use->path + "\" instead" : std::string()));
    }
    if (!use || !point) {
        log::error("No target to place: " + std::string(!point ? "circleSpawnPoint is missing" : "the template is missing"));
        return;
    }
    const TemplateRef<Circle>& tmpl = *use;
    tempCircle = tmpl.instantiate(point->position(), 0, point);
    SceneObject* clone = tempCircle.get();
    Circle* circle = clone ? clone->getComponent<Circle>() : nullptr;
    if (!circle) return;
    circle->supply = targetSupply();
    // Its break-up ends the stage.
    Ref<GamePlayManager> self(this);
    // Holds a Ref instead of `this`, so a break-up that comes after the manager is gone does
    // nothing.
    circle->brokenUp.listen([self] {
        if (GamePlayManager* g = self.get()) g->NextLevel();
    });
}

Circle::Supply GamePlayManager::targetSupply() const {
    // The values are matched by position, so their order must follow that of Circle::Supply.
    return {AppleTemplate, knifeTemplate, circleSpawnPoint, expCircle};
}

// Places a target for every stage but the normal boss stages (5, 10, 15), where OnBossFightStart
// has already put one in tempCircle. Both kinds then share the scaling at the end, which also sets
// currentCircle.
void GamePlayManager::spawnCircle() {
    const GameMode m = mode();
    log::error(gameModeName(m));
    if (m == GameMode::Challenge) {
        const GameData* data = JoinGameHelper::Instance()->GetCircleData();
        if (!data) {
            log::error("CIRCLE DATA CHALLENGE IS NULL");
        } else {
            circleData = *data;
            const int count = int(data->circles.size());
            totalStage = count;
            if (idCircle == 0) rebuildStageCounter(totalStage);
            // With four circles, idCircle 0 to 2 use data->circle and 3 uses data->bossCircle. It
            // then stands at 4 and wraps to 0 here on the next call.
            if (idCircle >= count) idCircle = 0;
            if (count > 0) {
                placeTarget(idCircle == count - 1 ? data->bossCircle : data->circle);
                if (SceneObject* clone = tempCircle.get()) {
                    if (Circle* c = clone->getComponent<Circle>()) {
                        c->Spawn(*data->circles[size_t(idCircle)]);
                        c->setEnabled(true);
                    }
                }
                ++idCircle;
            }
        }
    } else {
        totalStage = 5;
        // Catches a missing counter or one built for another number of stages, as after a
        // challenge of a different length.
        if (!stageCounter || stageCounter->gameObject()->childCount() != 5) rebuildStageCounter(5);
        // Stages 1, 6 and 11 open a new cycle, so the counter starts afresh.
        if (GameManager::Stage() % 5 == 1) rebuildStageCounter(5);
        if (GameManager::Stage() % 5 != 0) {
            const int stage = GameManager::Stage();
            const int count = int(circleTemplates.size());
            const int index = normalTemplateIndex(stage, count);
            if (index >= 0 && index < count) placeTarget(circleTemplates[size_t(index)]);
            else log::error("circleTemplates has no entry for stage " + std::to_string(stage));
        }
    }
    if (SceneObject* t = tempCircle.get()) {
        // The tween fixes the final size at 0.7, whatever scale the template had.
        t->setLocalScale({0.2f, 0.2f, 0.2f});
        tween::scale(t, {0.7f, 0.7f, 0.7f}, 0.3f).setEase(Ease::OutBounce);
        currentCircle = t->getComponent<Circle>();
    }
}

// Runs when the current target breaks up. In a cycle of five, breaking stage 4 moves to 5 and
// starts the boss fight, and breaking stage 5 ends it.
void GamePlayManager::NextLevel() {
    log::info("Next Level");
    if (Circle* c = currentCircle.get()) c->destroyMeAndAllKnives();
    const int stage = GameManager::Stage();
    // A challenge without circles leaves totalStage at 0, which must not reach the modulo.
    if (totalStage <= 0 || stage % totalStage != 0) {
        // Advanced before the boss check, which is meant for the stage about to be played.
        GameManager::setStage(addSaturated(stage, 1));
        if (!isBossStage()) {
            Ref<GamePlayManager> self(this);
            invoke(0.3f, [self] {
                if (GamePlayManager* g = self.get()) g->setupGame();
            });
        } else {
            startRoutine(OnBossFightStart());
        }
    } else {
        // Normal play moves on first, from 5 to 6 for example, because ShowEnd calls setupGame and
        // that builds whatever stage is current. A challenge ends here, so its number stays.
        if (mode() == GameMode::Normal) GameManager::setStage(addSaturated(stage, 1));
        OnBossFightEnd();
    }
}

void GamePlayManager::playOneOf(const std::vector<ClipRef>& clips) {
    if (clips.empty()) return;
    playSfx(clips[size_t(drawSoundIndex(int(clips.size())))], 1.0f);
}

// In normal play, draws a boss and clones it hidden, so that it is ready when setupGame shows it
// two seconds later. A challenge skips the draw, since spawnCircle places its boss from the circle
// data.
Routine GamePlayManager::OnBossFightStart() {
    _randompercent = 0;
    if (mode() == GameMode::Normal) {
        const float r = rnd::value();
        // Kept until the fight is won, when bossExperience turns the same draw into the reward. A
        // draw of 0.6 takes the rare tier and later pays the middle rate.
        _randompercent = r;
        const std::vector<Bosses>* tier = r > 0.7f ? &BossLegendTemplates : r > 0.5f ? &BossRareTemplates : &BossTemplates;
        if (tier->empty()) {
            log::error("A boss tier has no entry; the common tier stands in");
            tier = &BossTemplates;
        }
        if (!tier->empty()) {
            const Bosses& boss = (*tier)[size_t(rnd::range(0, int(tier->size())))];
            placeTarget(boss.BossTemplate);
            setShown(tempCircle, false);
            currentBossName = "Boss : " + boss.Bossname;
            // OnBossFightEnd uses the bare name to find the knife to unlock, so it is stored apart
            // from the label text.
            bossName = boss.Bossname;
            UpdateLable();
        }
    }
    bossFightStarted.emit();
    playOneOf(bossFightStartSounds);
    co_await waitSeconds(2.0f);
    setupGame();
}

namespace {
// The unlock dialog shows only for a still-locked knife of that kind and name; it opens before the
// unlock, which it would otherwise not find locked, and runs `completion` when it closes.
void openUnlockDialog(ShopType type, const std::string& name, std::function<void()> completion) {
    if (GUIManager* gui = GUIManager::Instance())
        gui->ShowDialog<UnlockKnifeDialog>("GUIs/Dialogs/Shop/UnlockKnifeDialog", UnlockKnifeType{type, name},
                                           std::move(completion));
}
}  // namespace

// Offers the unlock dialog, then unlocks the knife. When the unlock succeeds, the reward step
// waits for the dialog's closing callback; running it here as well would pay twice. Otherwise it
// runs at once.
void GamePlayManager::OnBossFightEnd() {
    Ref<GamePlayManager> self(this);
    // Without a collection screen in the scene nothing is unlocked and the reward step runs at once.
    KnifeShop* shop = KnifeShop::intance.get();
    if (mode() == GameMode::Challenge) {
        log::error("END CHALLENGE");
        const ChallengeConfig* chall = ChallengeConfigs::Instance().challengeSelected;
        const std::string name = chall ? chall->name : std::string();
        openUnlockDialog(ShopType::CHALL, name, [self] {
            if (GamePlayManager* g = self.get()) g->ShowChallDefeated();
        });
        if (shop && shop->UnlockChallKnife(name)) return;
        ShowChallDefeated();
    } else {
        openUnlockDialog(ShopType::BOSS, bossName, [self] {
            if (GamePlayManager* g = self.get()) g->ShowBossDefeated();
        });
        if (shop && shop->UnlockBossKnife(bossName)) return;
        ShowBossDefeated();
    }
}

// The limits must stay equal to those that choose the tier in OnBossFightStart. With a doubleXp of
// 2, a draw of 0.6 gives 80 and a draw of exactly 0.7 also gives 80, as the comparison is strict.
int bossExperience(float randompercent, int doubleXp) {
    if (randompercent > 0.7f) return doubleXp * 60;
    if (randompercent > 0.5f) return doubleXp * 40;
    return doubleXp * 20;
}

// Pays the experience before announcing the win. The same multiplier goes to the listeners; with
// none, ShowEnd follows directly.
void GamePlayManager::ShowBossDefeated() {
    PowerUpConfigs& powerUps = PowerUpConfigs::Instance();
    const int d = powerUps.RandomDoubleXP();
    log::info(std::to_string(_randompercent));
    powerUps.UpgradePowerUp(bossExperience(_randompercent, d));
    playOneOf(bossFightEndSounds);
    if (bossDefeated.listeners()) bossDefeated.emit(d);
    else ShowEnd();
}

// Pays by the challenge's own config instead of a boss tier, and pays nothing when that config is
// null. The fire button is hidden until setupGame or startGame shows it again.
void GamePlayManager::ShowChallDefeated() {
    setShown(fireBtn, false);
    PowerUpConfigs& powerUps = PowerUpConfigs::Instance();
    const int d = powerUps.RandomDoubleXP();
    if (circleData && circleData->config) powerUps.UpgradePowerUp(*circleData->config, d);
    playOneOf(bossFightEndSounds);
    if (bossDefeated.listeners()) bossDefeated.emit(d);
    else ShowEnd();
}

// Normal play goes straight into the next cycle, its stage number already advanced by NextLevel. A
// challenge stops at its dialog, and hiding the spawn point hides the target parented to it.
void GamePlayManager::ShowEnd() {
    if (mode() == GameMode::Challenge) {
        ChallengeConfig* config = circleData ? circleData->config : nullptr;
        if (GUIManager* gui = GUIManager::Instance())
            gui->ShowDialog<EndChallengeDialog>("GUIs/Dialogs/Challenge/EndChallengeDialog", config);
        // No target behind the level-cleared screen.
        setShown(circleSpawnPoint, false);
    } else {
        setupGame();
    }
}

}  // namespace sw
