// Hands the events of a rewarded video that may raise them on any thread over to the frame
// thread: each event is posted (the game posts to its step caller) and raised again there, so the
// handlers subscribed here only ever run on the frame thread. Queries and commands go straight
// through to the wrapped video.
#pragma once
#include <functional>
#include <memory>

#include "platform/ads/RewardedVideo.h"

namespace sw::ads {

class FrameThreadVideo final : public RewardedVideo {
public:
    // Runs an action on the frame thread later; may be called from any thread.
    using Post = std::function<void(std::function<void()>)>;

    // Keeps `inner` alive while it lives.
    FrameThreadVideo(std::shared_ptr<RewardedVideo> inner, Post post);
    // Events already posted but not yet raised are dropped.
    ~FrameThreadVideo() override;
    FrameThreadVideo(const FrameThreadVideo&) = delete;
    FrameThreadVideo& operator=(const FrameThreadVideo&) = delete;

    bool IsLoaded() const override { return inner_->IsLoaded(); }
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override { inner_->LoadAd(request, adUnitId); }
    void Show() override { inner_->Show(); }

private:
    struct Core;
    template <class Args>
    void relay(Event<Args> RewardedVideo::*event);

    std::shared_ptr<RewardedVideo> inner_;
    std::shared_ptr<Core> core_;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace sw::ads
