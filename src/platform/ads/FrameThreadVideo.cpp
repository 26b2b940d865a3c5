#include "platform/ads/FrameThreadVideo.h"

namespace sw::ads {

// What the service thread may touch: the post and the owner, both cleared when the owner goes.
struct FrameThreadVideo::Core {
    std::mutex lock;
    Post post;
    FrameThreadVideo* owner = nullptr;
};

template <class Args>
void FrameThreadVideo::relay(Event<Args> RewardedVideo::*event) {
    std::weak_ptr<Core> weak = core_;
    auto id = ((*inner_).*event).subscribe([weak, event](RewardedVideo&, const Args& args) {
        std::shared_ptr<Core> core = weak.lock();
        if (!core) return;
        std::lock_guard g(core->lock);
        if (!core->owner || !core->post) return;
        core->post([weak, event, args] {
            std::shared_ptr<Core> c = weak.lock();
            FrameThreadVideo* self = nullptr;
            if (c) {
                std::lock_guard h(c->lock);
                self = c->owner;
            }
            // The owner is destroyed on the frame thread only, so it outlives this raise.
            if (self) (self->*event).raise(*self, args);
        });
    });
    unsubscribe_.push_back([this, event, id] { ((*inner_).*event).unsubscribe(id); });
}

FrameThreadVideo::FrameThreadVideo(std::shared_ptr<RewardedVideo> inner, Post post)
    : inner_(std::move(inner)), core_(std::make_shared<Core>()) {
    core_->post = std::move(post);
    core_->owner = this;
    relay(&RewardedVideo::OnAdLoaded);
    relay(&RewardedVideo::OnAdFailedToLoad);
    relay(&RewardedVideo::OnAdOpening);
    relay(&RewardedVideo::OnAdStarted);
    relay(&RewardedVideo::OnAdRewarded);
    relay(&RewardedVideo::OnAdClosed);
    relay(&RewardedVideo::OnAdLeavingApplication);
}

FrameThreadVideo::~FrameThreadVideo() {
    for (auto& u : unsubscribe_) u();
    // A relay running on the service thread right now holds the lock while it posts; after this
    // nothing reaches the post or the owner.
    std::lock_guard g(core_->lock);
    core_->owner = nullptr;
    core_->post = nullptr;
}

}  // namespace sw::ads
