// The level-cleared screen of a challenge: records the cleared level, then offers the next
// level or the way home.
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/core/Signal.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sw {

struct ChallengeConfig;

class EndChallengeDialog : public BaseDialog {
public:
    // Authored.
    Ref<ui::Image> icon;
    Ref<ui::Image> bg;
    Ref<ui::Label> challlengeText;
    Ref<ui::Label> completedText;
    // Run time: the challenge shown, or none.
    ChallengeConfig* config = nullptr;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("icon", &EndChallengeDialog::icon)
            .add("bg", &EndChallengeDialog::bg)
            .add("challlengeText", &EndChallengeDialog::challlengeText)
            .add("completedText", &EndChallengeDialog::completedText);
    }

    // `data` is the ChallengeConfig* of the cleared level; its progress advances and is saved.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // Menu button: back to the home scene.
    void OnMenu();
    // Next button: the challenge's next level.
    void OnNextChallenge();

    // The next button joined the next level: the run being left sets itself up once more.
    static Signal<> nextLevelChosen;
};

}  // namespace sw
