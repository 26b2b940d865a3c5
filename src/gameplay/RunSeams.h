// Where later screens and services plug into the run. Each hook is empty until the module that
// owns the behaviour installs it; the comment says what the run does meanwhile.
#pragma once
#include <functional>
#include <string>

#include "collection/ShopType.h"

namespace sw {

class GamePlayManager;

struct RunSeams {
    // Unlock dialog ("GUIs/Dialogs/Shop/UnlockKnifeDialog" with an UnlockKnifeType of this page
    // kind and name). It shows only when a still-locked knife of that kind and name exists and
    // runs `completion` when it closes. Empty: no dialog.
    static std::function<void(ShopType, const std::string& name, std::function<void()> completion)> openUnlockKnifeDialog;
    // The collection's KnifeShop.UnlockBossKnife / UnlockChallKnife: unlock the still-locked knife
    // of that name; true when one was. Empty: no knife is unlocked, the reward step runs at once.
    static std::function<bool(const std::string& name)> unlockBossKnife;
    static std::function<bool(const std::string& name)> unlockChallKnife;
    // The run end after its first step: second chance, extra continue, video offer, game-over
    // screen. Empty: the run stays over (the target and the hand hidden) until the scene reloads.
    static std::function<void(GamePlayManager&)> continueGameOver;
    // Subscribes / unsubscribes the controller's rewarded-video handlers on the ads facade;
    // returns false when there is no rewarded-video client. Empty: no client.
    static std::function<bool(GamePlayManager&)> subscribeRewardedVideo;
    static std::function<void(GamePlayManager&)> unsubscribeRewardedVideo;
};

}  // namespace sw
