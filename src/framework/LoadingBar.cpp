/*
 * Empties the fill image on creation and tweens it to full over fillTime, so the bar follows the
 * clock and not the actual loading progress.
 */
#include "framework/LoadingBar.h"

#include "platform/core/Curve.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace sw {

void LoadingBar::onCreate() {
    ui::Image* image = fill.get();
    if (!image) return;
    image->setFillAmount(0);
    // The tween holds a Ref, so steps after the image is destroyed do nothing.
    Ref<ui::Image> target(image);
    tween::value(gameObject(), 0, 1, fillTime).setEase(Ease::OutSine).setOnUpdate([target](float v) {
        if (ui::Image* img = target.get()) img->setFillAmount(v);
    });
}

}  // namespace sw
