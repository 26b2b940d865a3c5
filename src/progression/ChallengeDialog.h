// The challenge list: one row per challenge with its next level, and a fixed last item.
// Opened by path, and placed in the home scene.
#pragma once
#include <any>
#include <functional>
#include <vector>

#include "framework/BaseDialog.h"
#include "platform/scene/Template.h"
#include "progression/ChallengeItem.h"

namespace sw {

class ChallengeDialog : public BaseDialog {
public:
    // Authored.
    // Where the rows go.
    ObjRef panelChallenge;
    TemplateRef<ChallengeItem> challengeTemplate;
    // A fixed child of the list that stays after all rows.
    ObjRef ItemLast;
    // Run time: the rows of the last show.
    std::vector<Ref<ChallengeItem>> challenges;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("panelChallenge", &ChallengeDialog::panelChallenge)
            .add("challengeTemplate", &ChallengeDialog::challengeTemplate)
            .add("ItemLast", &ChallengeDialog::ItemLast);
    }

    // Shows the list at once, rebuilt from the catalogue; data and callback are not used.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    void ParseData();
    void AnimationShow() override {}
    // Switches the list off at once.
    void OnHideDialog() override;
};

}  // namespace sw
