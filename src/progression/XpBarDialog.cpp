#include "progression/XpBarDialog.h"

#include <algorithm>
#include <string>

#include "platform/scene/SceneObject.h"
#include "progression/PowerUpConfigs.h"

namespace sw {

void XpBarDialog::ShowDialog(std::any data, std::function<void()>) {
    BaseDialog::ShowDialog(std::move(data), nullptr);
    Run(kPlainFillTime);
}

void XpBarDialog::ShowDialog(std::any data, ShowPowerUp report) {
    BaseDialog::ShowDialog(std::move(data), nullptr);
    callBack = std::move(report);
    Run(kReportFillTime);
}

void XpBarDialog::Stop() {
    // A bar shown again before its last animation or report ended starts over: the older fill
    // and its pending report are dropped, so one show reports once.
    barTween_.cancel();
    if (falseLater_) routines::stop(falseLater_);
    falseLater_ = {};
}

void XpBarDialog::Run(float fillTime) {
    Stop();
    ShowLevel();
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    float total = p.expTotal != 0 ? float(p.expTotal) : 100.0f;
    ParseBarFill(p.expTotal != 0 ? float(p.expOld) / float(p.expTotal) : 0.0f);
    FillTo(float(p.expCurrent) / total, fillTime, true);
}

void XpBarDialog::ShowLevel() {
    if (ui::Label* l = levelText.get()) l->text = "Level " + std::to_string(PowerUpConfigs::Instance().level + 1);
}

void XpBarDialog::FillTo(float target, float time, bool thenUpLevel) {
    // The bar never shows more than full: an award past the threshold is a full bar.
    target = std::clamp(target, 0.0f, 1.0f);
    Ref<XpBarDialog> self(this);
    barTween_ = tween::value(gameObject(), fill(), target, time)
                    .setOnUpdate([self](float v) {
                        if (XpBarDialog* d = self.get()) d->ParseBarFill(v);
                    })
                    .setOnComplete([self, target, thenUpLevel] {
                        XpBarDialog* d = self.get();
                        if (!d) return;
                        d->ParseBarFill(target);
                        if (thenUpLevel) d->UpLevel();
                    });
}

void XpBarDialog::ParseBarFill(float value) {
    if (ui::Image* bar = barImage.get()) bar->setFillAmount(value);
}

float XpBarDialog::fill() const {
    ui::Image* bar = barImage.get();
    return bar ? bar->fillAmount() : 0.0f;
}

void XpBarDialog::UpLevel() {
    if (!callBack) return;
    if (fill() < 1.0f) {
        falseLater_ = startRoutine(FalseLater());
        return;
    }
    // Kept: the report may show this bar again and replace callBack.
    ShowPowerUp report = callBack;
    report(true);
    ShowLevel();
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    ParseBarFill(0.0f);
    // XP carried past a second threshold is a second level-up: the refill reports it too.
    bool again = p.expTotal > 0 && p.expCurrent >= p.expTotal;
    FillTo(p.expTotal != 0 ? float(p.expCurrent) / float(p.expTotal) : 0.0f, kPlainFillTime, again);
}

Routine XpBarDialog::FalseLater() {
    co_await waitSeconds(kFalseDelay);
    falseLater_ = {};
    CallBackFalse();
}

void XpBarDialog::CallBackFalse() {
    if (ShowPowerUp report = callBack) report(false);
}

}  // namespace sw
