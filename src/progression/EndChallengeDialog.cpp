/*
 * Closes a cleared challenge level: showing the dialog fills the widgets, advances the challenge's
 * progress and saves it, and the two buttons then leave for the home scene or the next level. Both
 * buttons rely on that order, since the progress is already stored when they run.
 */
#include "progression/EndChallengeDialog.h"

#include <string>

#include "framework/GeneralFunction.h"
#include "progression/JoinGameHelper.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Actions.h"
#include "profile/CUtils.h"
#include "progression/ChallengeConfigs.h"
#include "services/SoundManager.h"

namespace sw {

Signal<> EndChallengeDialog::nextLevelChosen;

void EndChallengeDialog::ShowDialog(std::any data, std::function<void()> callback) {
    ChallengeConfig* const* cleared = std::any_cast<ChallengeConfig*>(&data);
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    config = cleared ? *cleared : nullptr;
    if (config) {
        if (ui::Image* picture = icon.get()) picture->sprite = config->icon;
        if (ui::Image* picture = bg.get()) picture->sprite = config->winBg;
        if (ui::Label* l = challlengeText.get()) l->text = config->name;
        // The text must be built before `current` moves: clearing index 2 shows the name with 3,
        // and 3 is then saved.
        if (ui::Label* l = completedText.get()) l->text = config->name + " " + std::to_string(config->current + 1);
        // Recorded before the player chooses: either button keeps the new progress.
        config->current += 1;
        ChallengeConfigs::SaveChallenges();
    }
}

void EndChallengeDialog::OnMenu() {
    SoundManager::PlayButtonClick();
    OnHideDialog();
    // The home scene's own copy takes over.
    if (SceneObject* holder = world().find("GeneralFunction")) world().destroy(holder);
    if (GeneralFunction* general = GeneralFunction::intance.get())
        general->LoadSceneWithLoadingScreen("Home");
    else
        CUtils::LoadScene("Home", true);
}

void EndChallengeDialog::OnNextChallenge() {
    SoundManager::PlayButtonClick();
    if (!config) return;
    OnHideDialog();
    // GameData takes its level from `current`, already advanced by ShowDialog, so the same id now
    // gives the next level. Joining first means listeners of the signal find the new data.
    JoinGameHelper::Instance()->JoinChallenge(config->id);
    nextLevelChosen.emit();
}

}  // namespace sw
