#include "progression/OnPowerUpDialog.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "progression/PowerUpConfigs.h"

namespace sw {

namespace {
std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}
}  // namespace

void OnPowerUpDialog::ShowDialog(std::any data, std::function<void()> callback) {
    callBack = std::move(callback);
    // The manager reuses this clone at every later trigger of the scene, after a hide that
    // shrank the panel and switched the dialog off: bring both back, and drop an older wait so
    // that only this trigger's continue runs, 2 s from now.
    gameObject()->setActive(true);
    tweenPanel(1.0f, 1.0f, &BaseDialog::OnCompleteShow);
    if (pending_) routines::stop(pending_);

    const PowerUpType* type = std::any_cast<PowerUpType>(&data);
    SkeletonAnimation* player = animation.get();
    if (player) {
        const OnPowerUpType* entry = nullptr;
        for (const OnPowerUpType& e : listOnPower)
            if (type && e.type == *type) {
                entry = &e;
                break;
            }
        // A kind without an entry plays what the player already holds.
        if (entry && entry->asset)
            player->setSkeletonData(entry->asset);
        else
            player->initialize();

        SceneObject* obj = player->gameObject();
        tween::cancelAll(obj);
        obj->setLocalScale({0, 0, 0});
        obj->setLocalPosition({-1900, -50, 0});
        tween::moveLocalX(obj, -1325, 0.5f);
        tween::scale(obj, {1, 1, 1}, 0.5f);
    } else {
        log::warning("OnPowerUpDialog \"" + gameObject()->name + "\" has no animation player");
    }
    if (ui::Label* caption = txtCaption.get()) {
        const PowerUpConfig* config = type ? PowerUpConfigs::Instance().GetPowerConfig(*type) : nullptr;
        caption->text = config ? upper(config->name) + "!" : "POWER-UP!";
    }
    pending_ = startRoutine(CallBackLater());
}

Routine OnPowerUpDialog::CallBackLater() {
    co_await waitSeconds(kShowTime);
    pending_ = {};
    CallBack();
}

void OnPowerUpDialog::CallBack() {
    OnHideDialog();
    auto action = std::move(callBack);
    callBack = nullptr;
    if (action) action();
}

}  // namespace sw
