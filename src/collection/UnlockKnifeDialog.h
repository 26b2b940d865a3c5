// The dialog after a won boss fight or a finished challenge that earns a knife: the knife, the
// boss's or challenge's name, and a choice to equip it at once or just close.
#pragma once
#include <any>
#include <functional>

#include "collection/UnlockKnifeType.h"
#include "framework/BaseDialog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sw {

class UnlockKnifeDialog : public BaseDialog {
public:
    // Authored.
    Ref<ui::Image> knifeImage;
    Ref<ui::Label> bossText;

    // Run time: what the gameplay runs once the dialog is dismissed, and the current showing.
    std::function<void()> CallBack;
    UnlockKnifeType unlockType;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("knifeImage", &UnlockKnifeDialog::knifeImage).add("bossText", &UnlockKnifeDialog::bossText);
    }

    // `data` is an UnlockKnifeType. Shows only when a still-locked knife of that kind and name
    // exists; otherwise it stays as it is and keeps no callback.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    void OnClickPick();
    void OnClickClose() override;

private:
    // Runs CallBack once.
    void runCallBack();
};

}  // namespace sw
