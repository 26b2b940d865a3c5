/*
 * Shows the power-up list by replacing the entries of the last show with fresh clones, one per
 * catalogue power-up, and then starting the XP bar.
 */
#include "progression/PowerUpDialog.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "progression/PowerUpConfigs.h"

namespace sw {

void PowerUpDialog::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    ParseData();
    if (XpBarDialog* bar = xpBarDialog.get()) bar->ShowDialog({}, ShowPowerUp{});
}

void PowerUpDialog::ParseData() {
    for (const Ref<PowerUpItem>& item : powerItem)
        if (PowerUpItem* i = item.get()) {
            // Detached first so that the list lays out only the new entries this frame.
            i->gameObject()->setParent(nullptr, false);
            world().destroy(i->gameObject());
        }
    // These references belong to the objects just destroyed; the loop below refills the list.
    powerItem.clear();
    std::vector<PowerUpConfig>& configs = PowerUpConfigs::Instance().configs;
    for (size_t i = 0; i < configs.size(); ++i) {
        SceneObject* clone = powerTemplate.instantiate(panelPower.get());
        PowerUpItem* item = clone ? clone->getComponent<PowerUpItem>() : nullptr;
        // A skipped clone leaves no gap in powerItem, so an index there can be lower than the
        // catalogue position passed to ParseData.
        if (!item) continue;
        item->ParseData(int(i), configs[i]);
        powerItem.push_back(item);
    }
}

void PowerUpDialog::OnHideDialog() { OnCompleteHide(); }

}  // namespace sw
