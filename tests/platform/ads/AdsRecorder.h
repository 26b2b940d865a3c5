// Records the events of a rewarded video with the thread each arrived on.
#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/RewardedVideo.h"

namespace adstest {

// Keeps what a rewarded video raises, in order, for a test to read from another thread. listen()
// subscribes lambdas that call note(), which stamps the thread it runs on, so the id is that of
// whoever raised the event. The lambdas hold this, so the recorder must stay in place while events
// can arrive.
struct Recorder {
    struct Entry {
        std::string event;
        std::thread::id thread;
    };
    mutable std::mutex lock;
    std::vector<Entry> entries;

    void note(std::string e) {
        std::lock_guard g(lock);
        entries.push_back({std::move(e), std::this_thread::get_id()});
    }
    std::vector<std::string> events() const {
        std::lock_guard g(lock);
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.event);
        return out;
    }
    // True for an empty list too, as is noneOn(), so a check means something only once events() is
    // known to hold entries.
    bool allOn(std::thread::id id) const {
        std::lock_guard g(lock);
        for (auto& e : entries)
            if (e.thread != id) return false;
        return true;
    }
    bool noneOn(std::thread::id id) const {
        std::lock_guard g(lock);
        for (auto& e : entries)
            if (e.thread == id) return false;
        return true;
    }
    void listen(sw::ads::RewardedVideo& v) {
        v.OnAdLoaded.subscribe([this](auto&, auto&) { note("loaded"); });
        v.OnAdFailedToLoad.subscribe([this](auto&, const sw::ads::AdFailedToLoadEventArgs& a) { note("failed: " + a.Message); });
        v.OnAdOpening.subscribe([this](auto&, auto&) { note("opening"); });
        v.OnAdStarted.subscribe([this](auto&, auto&) { note("started"); });
        v.OnAdRewarded.subscribe([this](auto&, const sw::ads::Reward& r) {
            // The cast leaves out decimals: amount 1 of type "reward" reads "rewarded 1 reward".
            note("rewarded " + std::to_string(int(r.Amount)) + " " + r.Type);
        });
        v.OnAdClosed.subscribe([this](auto&, auto&) { note("closed"); });
        v.OnAdLeavingApplication.subscribe([this](auto&, auto&) { note("left"); });
    }
};

}  // namespace adstest
