// The XP bar: shows the player's level and fills from the XP before the latest award to the XP
// after it; at the end it reports whether the award reached a level-up.
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/ShowPowerUp.h"

namespace sw {

class XpBarDialog : public BaseDialog {
public:
    // Authored.
    // A filled image: its fill amount is the bar, kept within 0 to 1.
    Ref<ui::Image> barImage;
    Ref<ui::Label> levelText;
    // Run time: who hears the report; none reports nothing.
    ShowPowerUp callBack;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("barImage", &XpBarDialog::barImage).add("levelText", &XpBarDialog::levelText);
    }

    // The base-slot form: animates the bar in 1 s and reports to the callBack of an earlier show.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // The reporting form: animates the bar in 1.5 s, then reports to `callBack` (replacing it).
    void ShowDialog(std::any data, ShowPowerUp callBack);
    void ParseBarFill(float value);
    // The end of a bar animation: a full bar reports true at once and refills with the carried
    // XP; otherwise false 2 s later.
    void UpLevel();
    void CallBackFalse();

    float fill() const;

    static constexpr float kReportFillTime = 1.5f;
    static constexpr float kPlainFillTime = 1.0f;
    static constexpr float kFalseDelay = 2.0f;

private:
    void Run(float fillTime);
    void FillTo(float target, float time, bool thenUpLevel);
    void ShowLevel();
    Routine FalseLater();
    void Stop();

    TweenHandle barTween_;
    RoutineId falseLater_;
};

}  // namespace sw
