// The settings panel of the play scene: sound and vibration only, wired once.
#pragma once
#include "platform/core/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Toggle.h"

namespace sw {

class SettingUI : public Component {
public:
    // The first panel created (a later scene's panel takes over once this one is gone).
    static Ref<SettingUI> intance;

    // Authored.
    Ref<ui::Toggle> soundToggle;
    Ref<ui::Toggle> vibrationToggle;
    // The panel's root, activated to show it.
    ObjRef UIParent;

    template <class F>
    static void fields(F& f) {
        f.add("soundToggle", &SettingUI::soundToggle)
            .add("vibrationToggle", &SettingUI::vibrationToggle)
            .add("UIParent", &SettingUI::UIParent);
    }

    void showUI();
    void updateUI();
    // The panel's authored close control.
    void hideUI();

protected:
    void onCreate() override;
    void onStart() override;

private:
    Signal<>::Connection settingsRequested_;
};

}  // namespace sw
