#include "framework/LoadingBar.h"

#include "platform/core/Curve.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

void LoadingBar::onCreate() {
    sw::ui::Image* image = fill.get();
    if (!image) return;
    image->setFillAmount(0);
    sw::Ref<sw::ui::Image> target(image);
    sw::tween::value(gameObject(), 0, 1, fillTime).setEase(sw::Ease::OutSine).setOnUpdate([target](float v) {
        if (sw::ui::Image* img = target.get()) img->setFillAmount(v);
    });
}

SW_REGISTER_COMPONENT(LoadingBar);
