// The collection's button for video knives: plays a rewarded video, and each one watched counts
// one video off the previewed knife. It takes the reward from a video button of the same screen.
//
// It lives with the power-ups' video button, whose rules it shares.
#pragma once
#include "progression/RewardedVideoButton.h"

namespace sw {

class RewardUnlockButton : public RewardedVideoOffer {
public:
    // Authored: a general video button of the same screen whose reward this one takes over.
    Ref<RewardedVideoButton> rewardedVideoButton;

    static void fields(Fields<RewardUnlockButton>& f);

    void HandleRewardBasedVideoRewarded(ads::RewardedVideo& sender, const ads::Reward& reward) override;

protected:
    void onEnable() override { subscribeAfter(0.5f); }
    void afterSubscribing() override;
};

}  // namespace sw
