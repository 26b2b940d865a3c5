/*
 * Turns the scaler's settings and a screen size into one scale factor, and keeps the last answer
 * so that repeated calls with the same inputs skip the logarithms.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace sw::ui {

void CanvasScaler::fields(Fields<CanvasScaler>& f) {
    f.add("uiScaleMode", &CanvasScaler::uiScaleMode)
        .add("scaleFactor", &CanvasScaler::scaleFactor)
        .add("referenceResolution", &CanvasScaler::referenceResolution)
        .add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::scaleFactorFor(Vec2 screen) const {
    Answer now{uiScaleMode, scaleFactor, matchWidthOrHeight, referenceResolution, screen, 0};
    // The defaulted == compares the result as well, so the old one is copied in to let the inputs
    // alone decide.
    now.result = last_.result;
    if (known_ && now == last_) return last_.result;
    now.result = workOut(screen);
    last_ = now;
    known_ = true;
    return now.result;
}

float CanvasScaler::workOut(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Logarithms let opposite ratios cancel: twice the reference width and half its height give 1
    // and -1, so a match of 0.5 yields factor 1.
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(lw, lh, m));
}

}  // namespace sw::ui
