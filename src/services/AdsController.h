// The game's facade over the ads service's rewarded video: keeps one video loaded (at start and
// again after every close), shows it on request and logs the service's events. It grants nothing;
// each consumer grants its own reward.
//
// Consumers (the run's continue, the collection's video buttons) use it like this, all on the
// frame thread:
//   - when enabled, after a short delay: if AdsController::instance and its rewardBasedVideo
//     exist, keep the subscription of `rewardBasedVideo->OnAdRewarded.subscribe(handler)` (the
//     run's continue also OnAdClosed); when disabled, unsubscribe it from the same event (an id
//     the event no longer has is ignored, so a video that went meanwhile is harmless);
//   - offer a video only when rewardBasedVideo->IsLoaded() and the action "rewarded_video" is
//     available for GameConfig::instance->rewardedVideoPeriod seconds, then call
//     ShowRewardBasedVideo();
//   - in the rewarded handler grant the reward and stamp CUtils::SetActionTime("rewarded_video").
// The handlers are raised on the frame thread (the service's own thread hands them over through
// the step caller), never during a consumer's own call into the video.
#pragma once
#include <memory>

#include "platform/ads/FrameThreadVideo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class AdsController : public Component {
public:
    // The last created controller.
    static Ref<AdsController> instance;

    // The ads service's rewarded video as the frame thread sees it; none before start, and none
    // when no service runs or nothing hands its events to the frame thread.
    ads::RewardedVideo* rewardBasedVideo = nullptr;

    static void fields(Fields<AdsController>&) {}

    // Where the service's events are handed to the frame thread (the framework holder gives its
    // step caller); set before start.
    void deliverEventsThrough(ads::FrameThreadVideo::Post post);

    void InitRewardedVideo();
    void RequestRewardBasedVideo();
    static ads::AdRequest CreateAdRequest();
    void ShowRewardBasedVideo();

    void HandleRewardBasedVideoLoaded(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(ads::RewardedVideo& sender, const ads::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoStarted(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoRewarded(ads::RewardedVideo& sender, const ads::Reward& args);
    void HandleRewardBasedVideoClosed(ads::RewardedVideo& sender, const ads::EventArgs& args);
    void HandleRewardBasedVideoLeftApplication(ads::RewardedVideo& sender, const ads::EventArgs& args);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    ads::FrameThreadVideo::Post post_;
    std::unique_ptr<ads::FrameThreadVideo> video_;
};

// Leading and trailing blanks, tabs and line breaks removed.
std::string trimUnitId(const std::string& id);

}  // namespace sw
