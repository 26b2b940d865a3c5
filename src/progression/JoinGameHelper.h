// Carries the choice of what to play (normal run or one challenge level) into the game scene.
// Kept on the persistent "GeneralFunction" object, so it survives the load of the game scene and
// goes when the way home destroys that object.
#pragma once
#include <optional>

#include "framework/SceneSingleton.h"
#include "progression/GameData.h"
#include "levels/GameMode.h"

namespace sw {

class JoinGameHelper : public SceneSingleton<JoinGameHelper> {
public:
    GameMode Mode = GameMode::Normal;
    // The challenge level being played; none in normal mode.
    std::optional<sw::GameData> GameData;
    // The id of the last challenge joined.
    int id = 0;

    void JoinGame(GameMode mode, std::optional<sw::GameData> game);
    // The level's stages in challenge mode with data; none otherwise.
    const std::vector<const CircleData*>* GetCircles() const;
    // The stored game data, in any mode.
    const sw::GameData* GetCircleData() const;
    const CircleData* GetChallengeCircle(int id) const;
    void Clear();
    void JoinNextChallenge();
    // Starts the challenge with this id through the loading screen; an unknown id does nothing.
    void JoinChallenge(int id);
    // The same with challenge 0, its name logged first; a development aid.
    void TestJoinChallenge();

private:
    bool join(int challengeId);
};

}  // namespace sw
