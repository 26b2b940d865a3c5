// Where later screens and services plug into the run. Each hook is empty until the module that
// owns the behaviour installs it; the comment says what the run does meanwhile.
#pragma once
#include <functional>
#include <string>

#include "collection/ShopType.h"

namespace sw {


struct RunSeams {
    // Unlock dialog ("GUIs/Dialogs/Shop/UnlockKnifeDialog" with an UnlockKnifeType of this page
    // kind and name). It shows only when a still-locked knife of that kind and name exists and
    // runs `completion` when it closes. Empty: no dialog.
    static std::function<void(ShopType, const std::string& name, std::function<void()> completion)> openUnlockKnifeDialog;
    // The collection's KnifeShop.UnlockBossKnife / UnlockChallKnife: unlock the still-locked knife
    // of that name; true when one was. Empty: no knife is unlocked, the reward step runs at once.
    static std::function<bool(const std::string& name)> unlockBossKnife;
    static std::function<bool(const std::string& name)> unlockChallKnife;
};

}  // namespace sw
