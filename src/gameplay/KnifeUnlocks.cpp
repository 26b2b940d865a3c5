/*
 * Fills three of the run's hooks with calls into the collection, so the run can open the unlock
 * dialog and unlock knives without naming the shop classes. A static initialiser registers a
 * module whose start step installs them. Each hook looks up the dialog manager or the shop when it
 * is called, not when it is installed, so installation needs neither to exist yet.
 */
#include "gameplay/KnifeUnlocks.h"

#include "collection/KnifeShop.h"
#include "collection/UnlockKnifeDialog.h"
#include "framework/GUIManager.h"
#include "gameplay/RunSeams.h"
#include "platform/runtime/Modules.h"

namespace sw::gameplay {

void installKnifeUnlocks() {
    RunSeams::openUnlockKnifeDialog = [](ShopType type, const std::string& name, std::function<void()> completion) {
        if (GUIManager* gui = GUIManager::Instance())
            gui->ShowDialog<UnlockKnifeDialog>("GUIs/Dialogs/Shop/UnlockKnifeDialog", UnlockKnifeType{type, name},
                                               std::move(completion));
    };
    // Without a collection screen in the scene nothing is unlocked and the run goes on at once.
    RunSeams::unlockBossKnife = [](const std::string& name) {
        KnifeShop* shop = KnifeShop::intance.get();
        return shop && shop->UnlockBossKnife(name);
    };
    RunSeams::unlockChallKnife = [](const std::string& name) {
        KnifeShop* shop = KnifeShop::intance.get();
        return shop && shop->UnlockChallKnife(name);
    };
}

namespace {
// The constant exists only for its initialiser, which adds the module during static
// initialisation; nothing reads the value.
const bool registered [[maybe_unused]] = modules::add({"knife-unlocks", 500,
                                                      [](const LaunchOptions&) {
                                                          installKnifeUnlocks();
                                                          return true;
                                                      },
                                                      {}, {}});
}  // namespace

}  // namespace sw::gameplay
