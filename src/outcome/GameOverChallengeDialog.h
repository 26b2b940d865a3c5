// The game-over screen of a challenge: the normal screen dressed with the challenge's pictures,
// its name and the level that failed ("CHALLENGE 3 FAIL").
#pragma once
#include "outcome/GameOverDialogs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sw {

class GameOverChallengeDialog : public GameOverDialogs {
public:
    // Authored.
    Ref<ui::Image> icon;
    Ref<ui::Image> bg;
    Ref<ui::Image> line;
    Ref<ui::Label> nameText;
    Ref<ui::Label> failText;

    template <class F>
    static void fields(F& f) {
        GameOverDialogs::fields(f);
        f.add("icon", &GameOverChallengeDialog::icon)
            .add("bg", &GameOverChallengeDialog::bg)
            .add("line", &GameOverChallengeDialog::line)
            .add("nameText", &GameOverChallengeDialog::nameText)
            .add("failText", &GameOverChallengeDialog::failText);
    }

    // `data` is the failed challenge's ChallengeConfig (a pointer); anything else shows the screen
    // without its texts and pictures.
    void ShowDialog(std::any data, std::function<void()> callback) override;
};

// "CHALLENGE " + (current + 1) + " FAIL".
std::string challengeFailText(int current);

}  // namespace sw
