/*
 * Storage for the static hooks. Each starts as an empty std::function, and calling an empty one
 * throws, so callers must test it first.
 */
#include "gameplay/RunSeams.h"

namespace sw {

std::function<void(ShopType, const std::string&, std::function<void()>)> RunSeams::openUnlockKnifeDialog;
std::function<bool(const std::string&)> RunSeams::unlockBossKnife;
std::function<bool(const std::string&)> RunSeams::unlockChallKnife;
std::function<void(GamePlayManager&)> RunSeams::continueGameOver;
std::function<bool(GamePlayManager&)> RunSeams::subscribeRewardedVideo;
std::function<void(GamePlayManager&)> RunSeams::unsubscribeRewardedVideo;

}  // namespace sw
