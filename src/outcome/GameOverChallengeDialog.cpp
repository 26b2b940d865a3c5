/*
 * Dresses the game-over screen with the failed challenge's name, pictures and level number; each
 * widget is optional and skipped when unset.
 */
#include "outcome/GameOverChallengeDialog.h"

#include "platform/core/Log.h"
#include "progression/ChallengeConfig.h"

namespace sw {

std::string challengeFailText(int current) { return "CHALLENGE " + std::to_string(current + 1) + " FAIL"; }

void GameOverChallengeDialog::ShowDialog(std::any data, std::function<void()> callback) {
    // The cast matches the exact pointer type, so a const pointer or a config by value counts as
    // none. The pointer is copied out before the data is moved on.
    ChallengeConfig* const* held = std::any_cast<ChallengeConfig*>(&data);
    const ChallengeConfig* config = held ? *held : nullptr;
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    if (!config) {
        log::warning("The challenge game-over screen has no challenge to show");
        return;
    }
    if (ui::Image* i = icon.get()) i->sprite = config->icon;
    if (ui::Label* l = nameText.get()) l->setText(config->name);
    if (ui::Image* i = bg.get()) i->sprite = config->loseBg;
    if (ui::Image* i = line.get()) i->sprite = config->loseLine;
    if (ui::Label* l = failText.get()) l->setText(challengeFailText(config->current));
}

}  // namespace sw
