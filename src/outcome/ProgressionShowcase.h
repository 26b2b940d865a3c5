// The progression screens' sample scene: a button for each power-up, challenge and boss screen.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "progression/ChallengeConfig.h"

namespace sw {

class ProgressionShowcase : public Component {
public:
    template <class F>
    static void fields(F&) {}

    // Button handlers.
    void ShowPowerUps();
    // The review of the first power-up of the track, unlocked or not.
    void ShowReview();
    void ShowSecondChance();
    void ShowExtraContinue();
    // The boss screens placed in the scene; the defeated screen shows the latest award.
    void ShowBossIntro();
    void ShowBossDefeated();
    void ShowBossDefeatedDouble();
    void ShowChallenges();
    // The level-cleared screen for a copy of the first challenge, so the sample changes no progress.
    void ShowLevelCleared();

private:
    ChallengeConfig sample_;
};

}  // namespace sw
