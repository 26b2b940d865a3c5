// The ads service's rewarded video: one object per app that loads a video for an ad unit, shows
// it, and tells what happened through its events.
//
// Events may be raised on any thread (the desktop service raises them on a thread of its own);
// FrameThreadVideo re-raises them on the frame thread for game code. Handlers run with no lock of
// the event held, so a handler may subscribe, unsubscribe or call the video again.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sw::ads {

// What a load asks for besides the unit identifier.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    bool tagForChildDirectedTreatment = false;
    std::map<std::string, std::string> extras;
};

struct EventArgs {};
struct AdFailedToLoadEventArgs {
    std::string Message;
};
// A paid-out video: what the player earned.
struct Reward {
    std::string Type;
    double Amount = 0;
};

class RewardedVideo;

// A list of handlers of one kind of event; safe to use from several threads.
template <class Args>
class Event {
public:
    using Handler = std::function<void(RewardedVideo& sender, const Args& args)>;
    // Unique across every event of the process, so one kept after its video went can never
    // remove a handler of another; 0 is never a subscription.
    using Subscription = uint64_t;

    Subscription subscribe(Handler h) {
        static std::atomic<Subscription> last{0};
        const Subscription id = ++last;
        std::lock_guard g(lock_);
        handlers_.emplace_back(id, std::move(h));
        return id;
    }
    // Unknown or already removed subscriptions are ignored.
    void unsubscribe(Subscription id) {
        std::lock_guard g(lock_);
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    size_t count() const {
        std::lock_guard g(lock_);
        return handlers_.size();
    }
    // Calls the handlers subscribed at this moment, in subscription order; one removed by an
    // earlier handler of the same raise is skipped.
    void raise(RewardedVideo& sender, const Args& args) {
        std::vector<std::pair<Subscription, Handler>> now;
        {
            std::lock_guard g(lock_);
            now = handlers_;
        }
        for (auto& [id, h] : now)
            if (subscribed(id)) h(sender, args);
    }

private:
    bool subscribed(Subscription id) const {
        std::lock_guard g(lock_);
        for (const auto& e : handlers_)
            if (e.first == id) return true;
        return false;
    }

    mutable std::mutex lock_;
    std::vector<std::pair<Subscription, Handler>> handlers_;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    // A video is loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    // Starts loading a video for `adUnitId`; loaded or failed-to-load follows.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    // Shows the loaded video (nothing when none is loaded); opening and started follow, then
    // rewarded when it was watched to the end, and closed.
    virtual void Show() = 0;

    Event<EventArgs> OnAdLoaded;
    Event<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    Event<EventArgs> OnAdOpening;
    Event<EventArgs> OnAdStarted;
    Event<Reward> OnAdRewarded;
    Event<EventArgs> OnAdClosed;
    Event<EventArgs> OnAdLeavingApplication;
};

// The app's rewarded-video object of the running service; null when no service runs (the ads
// module starts one for every run of the binary). Holders keep it alive after it was replaced.
std::shared_ptr<RewardedVideo> service();
void setService(std::shared_ptr<RewardedVideo> video);

}  // namespace sw::ads
