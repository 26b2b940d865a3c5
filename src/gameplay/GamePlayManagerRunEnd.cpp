// The first step of the run end: the clash effect, the game over and the rewarded-video continue.
#include "gameplay/GamePlayManager.h"

#include "gameplay/RunSeams.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "profile/GameManager.h"

namespace sw {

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

void GamePlayManager::subscribeRewardedVideo() {
    videoSubscribed_ = RunSeams::subscribeRewardedVideo && RunSeams::subscribeRewardedVideo(*this);
}

}  // namespace sw
