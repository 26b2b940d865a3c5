// The power-up list: one entry per catalogue power-up and the XP bar of the latest award.
#pragma once
#include <any>
#include <functional>
#include <vector>

#include "framework/BaseDialog.h"
#include "platform/scene/Template.h"
#include "progression/PowerUpItem.h"
#include "progression/XpBarDialog.h"

namespace sw {

class PowerUpDialog : public BaseDialog {
public:
    // Authored.
    // Where the entries go.
    ObjRef panelPower;
    TemplateRef<PowerUpItem> powerTemplate;
    Ref<XpBarDialog> xpBarDialog;
    // Run time: the entries of the last show.
    std::vector<Ref<PowerUpItem>> powerItem;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("panelPower", &PowerUpDialog::panelPower)
            .add("powerTemplate", &PowerUpDialog::powerTemplate)
            .add("xpBarDialog", &PowerUpDialog::xpBarDialog);
    }

    // Shows the list at once, rebuilt from the catalogue, and runs the bar without a report.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    void ParseData();
    void AnimationShow() override {}
    // Switches the list off at once.
    void OnHideDialog() override;
};

}  // namespace sw
