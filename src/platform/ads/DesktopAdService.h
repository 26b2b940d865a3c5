// The rewarded video on the desktop: no ad network, but the same life as a real one. A load takes
// a short seeded delay and then fills or fails ("No fill"); a show plays a full-screen house
// advert with a countdown (drawn by HouseAdvertView), which pays out when watched to the end.
//
// Every event is raised on the service's own thread. With the frame clock (headless runs, tests)
// the service's time is what the frame thread last gave to advance(), which returns only after
// every event due by then has been raised, so runs repeat exactly; with the wall clock the thread
// keeps its own time.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/ads/RewardedVideo.h"

namespace sw::ads {

class DesktopAdService final : public RewardedVideo {
public:
    enum class Clock { Frames, Wall };

    DesktopAdService(Mode mode, AdSettings settings, uint64_t seed, Clock clock);
    // Stops the thread; events not yet raised are dropped.
    ~DesktopAdService() override;
    DesktopAdService(const DesktopAdService&) = delete;
    DesktopAdService& operator=(const DesktopAdService&) = delete;

    bool IsLoaded() const override;
    // Ignored while a video is loading, loaded or showing.
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    void Show() override;

    // Frame clock: the service's time becomes `now` (seconds); returns once every event due by
    // then has been raised. The thread is woken only when something falls due or waits to be
    // raised. Does nothing with the wall clock.
    void advance(double now);
    // Frame clock: the advances that woke the thread.
    uint64_t handOvers() const;
    // The close button or the back key. Before the end of the countdown the video closes without
    // a pay-out; ignored while the close button is not shown or no video shows.
    void requestClose();

    // What the screen shows of a video.
    struct View {
        bool showing = false;
        double elapsed = 0;     // seconds since the show
        bool closable = false;  // the close button is up
        bool rewarded = false;  // paid out: the end card shows
        int advert = 0;         // index into settings().adverts
    };
    View view() const;

    Mode mode() const { return mode_; }
    const AdSettings& settings() const { return settings_; }
    // Videos shown since the start, and the last load's unit identifier and request.
    int videosShown() const;
    std::string lastUnitId() const;
    AdRequest lastRequest() const;

private:
    enum class Slot { NotLoaded, Loading, Loaded, Showing };

    void run();
    double nowLocked() const;
    // Moves the slot on to `now`, queueing the events that fall due.
    void stepLocked(double now);
    // Raises the queued events outside the lock; true when there were any.
    bool raiseQueued(std::unique_lock<std::mutex>& lock);
    double nextDueLocked() const;
    uint64_t draw();
    bool closableLocked(double now) const;

    const Mode mode_;
    const AdSettings settings_;
    const Clock clock_;
    uint64_t random_;

    mutable std::mutex lock_;
    std::condition_variable wake_, served_;
    bool stop_ = false;
    Slot slot_ = Slot::NotLoaded;
    double loadDue_ = 0;
    bool loadFills_ = false;
    double shownAt_ = 0;
    bool rewarded_ = false;
    bool closeRequested_ = false;
    int advert_ = 0;
    int videosShown_ = 0;
    std::string unitId_;
    AdRequest request_;
    std::vector<std::function<void()>> queued_;
    // Frame clock: the time given by advance(), and the tickets of the handshake.
    double frameNow_ = 0;
    uint64_t ticket_ = 0, servedTicket_ = 0, handOvers_ = 0;
    std::thread thread_;
};

}  // namespace sw::ads
