// The loading scene's bar: its fill runs from empty to full while the home scene is prepared.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"

namespace sw {

class LoadingBar : public Component {
public:
    // Authored.
    // A Filled image.
    Ref<ui::Image> fill;
    // Seconds from empty to full.
    float fillTime = 0.25f;

    template <class F>
    static void fields(F& f) {
        f.add("fill", &LoadingBar::fill).add("fillTime", &LoadingBar::fillTime);
    }

protected:
    void onCreate() override;
};

}  // namespace sw
