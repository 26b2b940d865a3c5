// The home module's sample scene: buttons that open the gift, the settings dialog and the play
// scene's settings panel.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class HomeShowcase : public Component {
public:
    // Authored: the apples of the sample gift.
    int giftApples = 150;

    template <class F>
    static void fields(F& f) {
        f.add("giftApples", &HomeShowcase::giftApples);
    }

    // Button handlers.
    void ShowGift();
    void ShowSettingDialog();
    void ShowSettingUI();
};

}  // namespace sw
