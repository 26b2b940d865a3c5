// The general rewarded-video button: a watched video grants an apple gift, or, flagged for knives,
// counts one video off the collection's previewed knife. Videos are paced by the action
// "rewarded_video"; the toasts say why none is shown. The game-over screen drives it too.
//
// It lives with the power-ups because the gift's size is the video-apple power-up's value.
#pragma once
#include <cstdint>

#include "platform/ads/RewardedVideo.h"
#include "platform/core/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Label.h"

namespace sw {

// What both video buttons share: when a video may be offered, the messages, the subscription.
class RewardedVideoOffer : public Component {
public:
    static constexpr const char* ACTION_NAME = "rewarded_video";

    // Raised when a screen's video button takes the rewards for itself: the run's continue, which
    // listens, lets go of its own reward handler then.
    static Signal<> onButtonTakesRewards;
    // Of the video buttons on screen, the one that subscribed last holds the rewards alone (a
    // screen opened over another, the shop over the game-over screen): one video, one reward.

    void AddEvents();
    void OnClick();
    virtual void HandleRewardBasedVideoRewarded(ads::RewardedVideo& sender, const ads::Reward& reward) = 0;
    bool IsActionAvailable() const;
    bool IsAdAvailable() const;
    bool IsAvailableToShow() const { return IsActionAvailable() && IsAdAvailable(); }
    // Lets go of the reward event; nothing when not subscribed.
    void unsubscribeReward();
    bool subscribed() const { return subscription_ != 0; }

protected:
    // Lets go of the rewards; the button it took them from, if still on screen, takes them back.
    void onDisable() override;
    // Subscribes `delay` seconds after the button is enabled, once the ads facade has started.
    void subscribeAfter(float delay);
    virtual void afterSubscribing() {}

private:
    uint64_t subscription_ = 0;
};

class RewardedVideoButton : public RewardedVideoOffer {
public:
    // Authored.
    Ref<ui::Label> appleText;
    bool unlockKnife = false;
    // The gift's apples, read when the button is enabled.
    int amount = 0;

    static void fields(Fields<RewardedVideoButton>& f);

    // The reward runs at the next frame step, on the frame thread.
    void HandleRewardBasedVideoRewarded(ads::RewardedVideo& sender, const ads::Reward& reward) override;
    void TrueCallback();

protected:
    void onEnable() override;
};

}  // namespace sw
