#include "progression/RewardUnlockButton.h"

#include "collection/KnifeShop.h"
#include "platform/ui/Actions.h"
#include "profile/CUtils.h"

namespace sw {

void RewardUnlockButton::fields(Fields<RewardUnlockButton>& f) {
    f.add("rewardedVideoButton", &RewardUnlockButton::rewardedVideoButton);
}

void RewardUnlockButton::afterSubscribing() {
    // Subscribed at 0.5 s, after that button's 0.1 s: a watched video reaches this one only.
    if (RewardedVideoButton* other = rewardedVideoButton.get()) other->unsubscribeReward();
}

void RewardUnlockButton::HandleRewardBasedVideoRewarded(ads::RewardedVideo&, const ads::Reward&) {
    // The screen may have gone with its scene while the video played.
    if (KnifeShop* shop = KnifeShop::intance.get()) shop->DoneWatchVideoUnlock();
    CUtils::SetActionTime(ACTION_NAME);
}

}  // namespace sw
