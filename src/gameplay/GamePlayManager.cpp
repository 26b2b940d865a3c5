#include "gameplay/GamePlayManager.h"

#include "collection/ShopConfig.h"
#include "framework/Timer.h"
#include "gameplay/Circle.h"
#include "gameplay/Fire.h"
#include "gameplay/Gun.h"
#include "gameplay/JoinGameHelper.h"
#include "gameplay/Knife.h"
#include "gameplay/KnifeCounter.h"
#include "gameplay/RunSeams.h"
#include "gameplay/StageCounter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/GameManager.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"
#include "gameplay/Sfx.h"
#include "services/SoundManager.h"

namespace sw {

Ref<GamePlayManager> GamePlayManager::instance;

namespace {
// The profile's score and stage setters refresh the play labels through this hook.
const bool kLabelsHook = [] {
    GameManager::playLabelsHook = [] {
        if (GamePlayManager* g = GamePlayManager::instance.get()) g->UpdateLable();
    };
    return true;
}();

void setShown(const ObjRef& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}
}  // namespace

void GamePlayManager::fields(Fields<GamePlayManager>& f) {
    f.add("circleTemplates", &GamePlayManager::circleTemplates)
        .add("BossTemplates", &GamePlayManager::BossTemplates)
        .add("BossRareTemplates", &GamePlayManager::BossRareTemplates)
        .add("BossLegendTemplates", &GamePlayManager::BossLegendTemplates)
        .add("circleSpawnPoint", &GamePlayManager::circleSpawnPoint)
        .add("knifeTemplate", &GamePlayManager::knifeTemplate)
        .add("gunTemplate", &GamePlayManager::gunTemplate)
        .add("fireTemplate", &GamePlayManager::fireTemplate)
        .add("KnifeSpawnPoint", &GamePlayManager::KnifeSpawnPoint)
        .add("AppleTemplate", &GamePlayManager::AppleTemplate)
        .add("lblScore", &GamePlayManager::lblScore)
        .add("lblStage", &GamePlayManager::lblStage)
        .add("stageIcons", &GamePlayManager::stageIcons)
        .add("stageIconActiveColor", &GamePlayManager::stageIconActiveColor)
        .add("stageIconNormalColor", &GamePlayManager::stageIconNormalColor)
        .add("bossFightStartSounds", &GamePlayManager::bossFightStartSounds)
        .add("bossFightEndSounds", &GamePlayManager::bossFightEndSounds)
        .add("adsShowView", &GamePlayManager::adsShowView)
        .add("adTimerImage", &GamePlayManager::adTimerImage)
        .add("adSocreLbl", &GamePlayManager::adSocreLbl)
        .add("bgUp", &GamePlayManager::bgUp)
        .add("bgDown", &GamePlayManager::bgDown)
        .add("playLayout", &GamePlayManager::playLayout)
        .add("gameOverView", &GamePlayManager::gameOverView)
        .add("gameChallengeOverDialog", &GamePlayManager::gameChallengeOverDialog)
        .add("gameOverSocreLbl", &GamePlayManager::gameOverSocreLbl)
        .add("gameOverStageLbl", &GamePlayManager::gameOverStageLbl)
        .add("newBestScore", &GamePlayManager::newBestScore)
        .add("cLevel", &GamePlayManager::cLevel)
        .add("isDebug", &GamePlayManager::isDebug)
        .add("stageCounter", &GamePlayManager::stageCounter)
        .add("fireBtn", &GamePlayManager::fireBtn)
        .add("screenParticle", &GamePlayManager::screenParticle)
        .add("expCircle", &GamePlayManager::expCircle);
}

int fireEntryForIndex(int h) {
    if (h <= 0) return 2;
    if (h <= 3) return 0;
    if (h <= 21) return 1;
    return 2;
}

int drawSoundIndex(int count) { return rnd::range(0, count - 1); }

int normalTemplateIndex(int stage, int count) {
    // A list shorter than the stages it should cover draws like the late stages.
    if (stage > 50 || stage - 1 >= count) return rnd::range(11, count - 1);
    return stage - 1;
}

// ---- life cycle ---------------------------------------------------------------------------

void GamePlayManager::onCreate() {
    device::setTargetFrameRate(80);
    if (!instance) instance = this;
    currentBossName.clear();
    bossName.clear();
    totalStage = 5;
    // The thrower and the fire effect follow the equipped knife; with none equipped the default
    // knife is the one thrown, so its index chooses them.
    const Knife* selected = ShopConfig::Instance().knifeSelected.get();
    if (!selected) selected = knifeTemplate.get();
    h = selected ? selected->index : 0;
}

void GamePlayManager::onEnable() {
    Ref<GamePlayManager> self(this);
    Timer::Schedule(this, 0.1f, [self] {
        if (GamePlayManager* g = self.get()) g->subscribeRewardedVideo();
    });
}

void GamePlayManager::subscribeRewardedVideo() {
    videoSubscribed_ = RunSeams::subscribeRewardedVideo && RunSeams::subscribeRewardedVideo(*this);
}

void GamePlayManager::onDisable() {
    if (videoSubscribed_ && RunSeams::unsubscribeRewardedVideo) RunSeams::unsubscribeRewardedVideo(*this);
    videoSubscribed_ = false;
}

void GamePlayManager::onStart() { startGame(); }

void GamePlayManager::onUpdate() {
    // Debug: two knives in the same frame.
    if (input::keyDown(input::Key::D)) {
        OnHitKnife();
        OnHitKnife();
    }
}

void GamePlayManager::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

GameMode GamePlayManager::mode() const { return JoinGameHelper::Instance()->Mode; }

bool GamePlayManager::isBossStage() const { return totalStage > 0 && GameManager::Stage() % totalStage == 0; }

// ---- stage flow ---------------------------------------------------------------------------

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
        return;
    }
    setupGame();
}

void GamePlayManager::setupGame() {
    setShown(fireBtn, true);
    setShown(tempCircle, true);

    JoinGameHelper* join = JoinGameHelper::Instance();
    if (const GameData* data = join->GetCircleData()) circleData = *data;
    else circleData.reset();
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
    const int knives = circle ? circle->totalKnife : 0;
    setTotalSpawnKnife(0);
    if (KnifeCounter* counter = KnifeCounter::intance.get()) counter->setUpCounter(knives);

    if (listTempKnives.empty()) {
        for (int i = 0; i < knives; ++i) {
            Knife* k = SpawnTempKnife();
            if (!k) break;
            k->Init();
            if (k->rb) k->rb->bodyType = BodyType::Dynamic;
            listTempKnives.push_back(k);
        }
        // The thrower and the fire effect stay for the whole run. A run that starts past stage 1
        // (the debug start) gets them at its first stage too.
        if (GameManager::Stage() == 1 || !anima) {
            SpawnGun();
            SpawnFire();
        }
    }
    vGenerateKnife();
}

void GamePlayManager::placeTarget(const TemplateRef<Circle>& tmpl) {
    SceneObject* point = circleSpawnPoint.get();
    if (!tmpl || !point) {
        log::error("No target to place: " + std::string(!point ? "circleSpawnPoint is missing" : "the template is missing"));
        return;
    }
    tempCircle = tmpl.instantiate(point->position(), 0, point);
}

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
        if (!stageCounter || stageCounter->gameObject()->childCount() != 5) rebuildStageCounter(5);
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
        t->setLocalScale({0.2f, 0.2f, 0.2f});
        tween::scale(t, {0.7f, 0.7f, 0.7f}, 0.3f).setEase(Ease::OutBounce);
        currentCircle = t->getComponent<Circle>();
    }
}

void GamePlayManager::rebuildStageCounter(int count) {
    if (StageCounter* sc = stageCounter.get()) {
        sc->SetCounter(count);
        stageIcons = sc->GetImageStages();
        // Fresh icons come in the template's colours; show the stage on them at once rather than
        // at the next score change.
        UpdateLable();
    }
}

void GamePlayManager::NextLevel() {
    log::info("Next Level");
    if (Circle* c = currentCircle.get()) c->destroyMeAndAllKnives();
    const int stage = GameManager::Stage();
    if (totalStage <= 0 || stage % totalStage != 0) {
        GameManager::setStage(stage + 1);
        if (!isBossStage()) {
            Ref<GamePlayManager> self(this);
            invoke(0.3f, [self] {
                if (GamePlayManager* g = self.get()) g->setupGame();
            });
        } else {
            startRoutine(OnBossFightStart());
        }
    } else {
        if (mode() == GameMode::Normal) GameManager::setStage(stage + 1);
        OnBossFightEnd();
    }
}

void GamePlayManager::playOneOf(const std::vector<ClipRef>& clips) {
    if (clips.empty()) return;
    playSfx(clips[size_t(drawSoundIndex(int(clips.size())))], 1.0f);
}

Routine GamePlayManager::OnBossFightStart() {
    _randompercent = 0;
    if (mode() == GameMode::Normal) {
        const float r = rnd::value();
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
            bossName = boss.Bossname;
            UpdateLable();
        }
    }
    if (RunSeams::showBossIntro) RunSeams::showBossIntro();
    playOneOf(bossFightStartSounds);
    co_await waitSeconds(2.0f);
    setupGame();
}

void GamePlayManager::OnBossFightEnd() {
    Ref<GamePlayManager> self(this);
    if (mode() == GameMode::Challenge) {
        log::error("END CHALLENGE");
        const ChallengeConfig* chall = ChallengeConfigs::Instance().challengeSelected;
        const std::string name = chall ? chall->name : std::string();
        if (RunSeams::openUnlockKnifeDialog)
            RunSeams::openUnlockKnifeDialog(ShopType::CHALL, name, [self] {
                if (GamePlayManager* g = self.get()) g->ShowChallDefeated();
            });
        // The dialog looks for a locked knife, so it opens before the unlock.
        if (RunSeams::unlockChallKnife && RunSeams::unlockChallKnife(name)) return;
        ShowChallDefeated();
    } else {
        if (RunSeams::openUnlockKnifeDialog)
            RunSeams::openUnlockKnifeDialog(ShopType::BOSS, bossName, [self] {
                if (GamePlayManager* g = self.get()) g->ShowBossDefeated();
            });
        if (RunSeams::unlockBossKnife && RunSeams::unlockBossKnife(bossName)) return;
        ShowBossDefeated();
    }
}

int bossExperience(float randompercent, int doubleXp) {
    if (randompercent > 0.7f) return doubleXp * 60;
    if (randompercent > 0.5f) return doubleXp * 40;
    return doubleXp * 20;
}

void GamePlayManager::ShowBossDefeated() {
    PowerUpConfigs& powerUps = PowerUpConfigs::Instance();
    const int d = powerUps.RandomDoubleXP();
    log::info(std::to_string(_randompercent));
    powerUps.UpgradePowerUp(bossExperience(_randompercent, d));
    playOneOf(bossFightEndSounds);
    if (RunSeams::showBossDefeated) RunSeams::showBossDefeated(d);
    else ShowEnd();
}

void GamePlayManager::ShowChallDefeated() {
    setShown(fireBtn, false);
    PowerUpConfigs& powerUps = PowerUpConfigs::Instance();
    const int d = powerUps.RandomDoubleXP();
    if (circleData && circleData->config) powerUps.UpgradePowerUp(*circleData->config, d);
    playOneOf(bossFightEndSounds);
    if (RunSeams::showBossDefeated) RunSeams::showBossDefeated(d);
    else ShowEnd();
}

void GamePlayManager::ShowEnd() {
    if (mode() == GameMode::Challenge) {
        ChallengeConfig* config = circleData ? circleData->config : nullptr;
        if (RunSeams::openEndChallengeDialog) RunSeams::openEndChallengeDialog(config);
        else log::info("Challenge level cleared");
    } else {
        setupGame();
    }
}

void GamePlayManager::UpdateLable() {
    if (ui::Label* l = lblScore.get()) l->setText(std::to_string(GameManager::score()));
    const int stage = GameManager::Stage();
    const int icons = int(stageIcons.size());
    if (isBossStage()) {
        for (int i = 0; i + 1 < icons; ++i)
            if (ui::Image* img = stageIcons[size_t(i)].get()) img->gameObject()->setActive(false);
        if (icons > 0)
            if (ui::Image* last = stageIcons.back().get()) last->color = stageIconActiveColor;
        if (ui::Label* l = lblStage.get()) {
            l->color = stageIconActiveColor;
            l->setText(currentBossName);
        }
        return;
    }
    if (ui::Label* l = lblStage.get()) l->setText("STAGE " + std::to_string(stage));
    for (int i = 0; i < icons; ++i) {
        ui::Image* img = stageIcons[size_t(i)].get();
        if (!img) continue;
        img->gameObject()->setActive(true);
        img->color = i < stage % icons ? stageIconActiveColor : stageIconNormalColor;
    }
    if (ui::Label* l = lblStage.get()) l->color = stageIconNormalColor;
}

// ---- the hand -----------------------------------------------------------------------------

void GamePlayManager::OnHitKnife() {
    Knife* k = currentKnife.get();
    if (GameManager::isGameOver || !k || k->isFire) return;
    k->gameObject()->setActive(true);
    setTotalSpawnKnife(totalSpawnKnife() + 1);
    if (KnifeCounter* counter = KnifeCounter::intance.get()) counter->setHitedKnife(totalSpawnKnife());
    k->ThrowKnife();
    if (Animator* a = anima.get()) a->play("Move");
    if (Animator* a = fireAnima.get()) a->play("FF");
    startRoutine(WaitAnim());
    vGenerateKnife();
}

Routine GamePlayManager::WaitAnim() {
    co_await waitSeconds(0.3f);
    if (Animator* a = anima.get()) a->play("Idle");
    if (Animator* a = fireAnima.get()) a->play("IdleFire");
}

void GamePlayManager::vGenerateKnife() {
    Circle* circle = currentCircle.get();
    if (!circle || totalSpawnKnife() >= circle->totalKnife || GameManager::isGameOver) return;
    Knife* k = GetTempKnife();
    currentKnife = k;
    if (!k) return;
    SceneObject* o = k->gameObject();
    tween::moveLocalY(o, 0, 0.18f);
    o->name = "Knife" + std::to_string(totalSpawnKnife());
    Ref<Knife> ref(k);
    tween::value(o, 0, 1, 0.25f).setOnUpdate([ref](float a) {
        if (Knife* kk = ref.get()) kk->ShowKnife(a);
    });
}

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

Knife* GamePlayManager::SpawnTempKnife() {
    const TemplateRef<Knife>& selected = ShopConfig::Instance().knifeSelected;
    const TemplateRef<Knife>& tmpl = selected ? selected : knifeTemplate;
    SceneObject* point = KnifeSpawnPoint.get();
    if (!tmpl || !point) {
        log::error("No knife to make: " + std::string(!point ? "KnifeSpawnPoint is missing" : "knifeTemplate is missing"));
        return nullptr;
    }
    const Vec3 p = point->position();
    SceneObject* clone = tmpl.instantiate(Vec3{p.x, p.y - 1, p.z}, 0, point);
    if (!clone) return nullptr;
    clone->setActive(false);
    Knife* k = clone->getComponent<Knife>();
    if (!k) log::error("Template " + tmpl.path + " has no Knife");
    return k;
}

void GamePlayManager::OffTempKnife() {
    if (Knife* k = currentKnife.get()) k->gameObject()->setActive(false);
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
    anima = clone->getComponentInChildren<Animator>(true);
    return clone->getComponent<Gun>();
}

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

// ---- run end ------------------------------------------------------------------------------

void GamePlayManager::PlayParticleGameOver() {
    if (SceneObject* fx = screenParticle.instantiate(Vec3{0, 0, 0}, 0))
        if (ParticleSystem* ps = fx->getComponentInChildren<ParticleSystem>()) ps->play();
    setShown(playLayout, false);
}

void GamePlayManager::GameOver() {
    GameManager::isGameOver = true;
    setShown(fireBtn, false);
    setShown(circleSpawnPoint, false);
    if (SceneObject* point = KnifeSpawnPoint.get())
        for (SceneObject* child : point->children()) child->setActive(false);
    OffTempKnife();
    if (RunSeams::continueGameOver) RunSeams::continueGameOver(*this);
}

SW_REGISTER_COMPONENT(GamePlayManager);
// The fire button (and its keys) calls the throw command.
SW_UI_ACTION(GamePlayManager, OnHitKnife);

}  // namespace sw
