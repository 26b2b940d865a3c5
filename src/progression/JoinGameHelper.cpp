#include "progression/JoinGameHelper.h"

#include "framework/GeneralFunction.h"
#include "profile/CUtils.h"
#include "platform/core/Log.h"
#include "progression/ChallengeConfigs.h"

namespace sw {

void JoinGameHelper::JoinGame(GameMode mode, std::optional<sw::GameData> game) {
    Mode = mode;
    GameData = std::move(game);
}

const std::vector<const CircleData*>* JoinGameHelper::GetCircles() const {
    if (Mode != GameMode::Challenge || !GameData) return nullptr;
    return &GameData->circles;
}

const sw::GameData* JoinGameHelper::GetCircleData() const { return GameData ? &*GameData : nullptr; }

const CircleData* JoinGameHelper::GetChallengeCircle(int) const { return nullptr; }

void JoinGameHelper::Clear() {}

void JoinGameHelper::JoinNextChallenge() {}

bool JoinGameHelper::join(int challengeId) {
    ChallengeConfig* config = ChallengeConfigs::Instance().GetChallengeConfig(challengeId);
    if (!config) return false;
    GameData.emplace(*config);
    Mode = GameMode::Challenge;
    // Without the persistent object (a scene started on its own) the same change goes straight
    // through the preference helpers' loader, which is what the object would call.
    if (GeneralFunction* gf = GeneralFunction::intance.get()) gf->LoadSceneWithLoadingScreen("GameScene");
    else CUtils::LoadScene("GameScene", true);
    return true;
}

void JoinGameHelper::JoinChallenge(int challengeId) {
    id = challengeId;
    join(challengeId);
}

void JoinGameHelper::TestJoinChallenge() {
    if (ChallengeConfig* config = ChallengeConfigs::Instance().GetChallengeConfig(0)) log::error(config->name);
    join(0);
}

}  // namespace sw
