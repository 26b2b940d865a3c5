/*
 * Plays the life of a rewarded video on a thread of its own: a slot goes from not loaded through
 * loading and loaded to showing, and back. LoadAd, Show and requestClose change the state under
 * one lock and wake the thread, which moves the slot on in stepLocked and queues the events that
 * fall due. raiseQueued then calls the handlers with the lock released, so they may call back into
 * the service. With the frame clock, advance() hands the thread a ticket and waits until it is
 * served; with the wall clock the thread sleeps until the next due time.
 */
#include "platform/ads/DesktopAdService.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace sw::ads {
namespace {

// Counts from the first call, so times start near zero; the steady clock does not jump when the
// system time is changed.
double wallSeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

// The match is exact, including case. On failure the mode is left as the caller set it.
bool parseMode(std::string_view text, Mode& mode) {
    if (text == "watch") mode = Mode::Watch;
    else if (text == "reward") mode = Mode::Reward;
    else if (text == "skip") mode = Mode::Skip;
    else if (text == "nofill") mode = Mode::NoFill;
    else return false;
    return true;
}

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Watch: return "watch";
        case Mode::Reward: return "reward";
        case Mode::Skip: return "skip";
        case Mode::NoFill: return "nofill";
    }
    return "?";
}

// The thread starts in the body, when the members it reads have been initialised.
DesktopAdService::DesktopAdService(Mode mode, AdSettings settings, uint64_t seed, Clock clock)
    : mode_(mode), settings_(std::move(settings)), clock_(clock), random_(seed ^ 0xA5D5EEDull) {
    thread_ = std::thread([this] { run(); });
}

// Both conditions are notified because the service thread waits on one and a caller of advance()
// on the other. The join comes after the lock is released, since run() needs the lock to leave its
// wait. A handler must not destroy the service: it runs on the thread being joined.
DesktopAdService::~DesktopAdService() {
    {
        std::lock_guard g(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    served_.notify_all();
    thread_.join();
}

// One step of the SplitMix64 generator: equal seeds give equal sequences. The caller holds the
// lock, as with the methods named Locked.
uint64_t DesktopAdService::draw() {
    random_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = random_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double DesktopAdService::nowLocked() const { return clock_ == Clock::Frames ? frameNow_ : wallSeconds(); }

bool DesktopAdService::IsLoaded() const {
    std::lock_guard g(lock_);
    return slot_ == Slot::Loaded;
}

void DesktopAdService::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    {
        std::lock_guard g(lock_);
        if (slot_ != Slot::NotLoaded) return;
        unitId_ = adUnitId;
        request_ = request;
        slot_ = Slot::Loading;
        // Both draws at every load, whatever the mode, so a mode changes no later draw.
        const double u = double(draw() >> 11) / double(1ull << 53);
        // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly, so both draws
        // lie from 0 up to but not including 1.
        const double f = double(draw() >> 11) / double(1ull << 53);
        // With delays of 0.3 and 1.5 s, a draw of 0.5 gives 0.9 s. A maximum below the minimum
        // counts as no spread.
        loadDue_ = nowLocked() + settings_.minLoadDelay + u * std::max(0.0f, settings_.maxLoadDelay - settings_.minLoadDelay);
        switch (mode_) {
            case Mode::Watch: loadFills_ = f < settings_.fillRate; break;
            case Mode::Reward:
            case Mode::Skip: loadFills_ = true; break;
            case Mode::NoFill: loadFills_ = false; break;
        }
        // An empty unit id fails in whatever mode, but still after the delay, and stepLocked
        // reports its own reason for it.
        if (adUnitId.empty()) loadFills_ = false;
    }
    wake_.notify_all();
}

void DesktopAdService::Show() {
    {
        std::lock_guard g(lock_);
        if (slot_ != Slot::Loaded) return;
        slot_ = Slot::Showing;
        shownAt_ = nowLocked();
        rewarded_ = false;
        closeRequested_ = false;
        const int n = int(settings_.adverts.size());
        // Index 0 also stands for an empty list, for which the drawing has an advert of its own.
        advert_ = n > 0 ? int(draw() % uint64_t(n)) : 0;
        ++videosShown_;
        queued_.push_back([this] { OnAdOpening.raise(*this, {}); });
        queued_.push_back([this] { OnAdStarted.raise(*this, {}); });
    }
    // With the frame clock the thread waits for a new ticket, so these events go out at the next
    // advance() that wakes it.
    wake_.notify_all();
}

// A paid-out video can be closed even if closeAfter is longer than the countdown.
bool DesktopAdService::closableLocked(double now) const {
    return slot_ == Slot::Showing && (rewarded_ || now - shownAt_ >= settings_.closeAfter);
}

void DesktopAdService::requestClose() {
    {
        std::lock_guard g(lock_);
        if (!closableLocked(nowLocked())) return;
        closeRequested_ = true;
    }
    wake_.notify_all();
}

// With the default times a watched video pays out at 5 s and closes at 6 s, while skip mode closes
// it at 2 s. A long step from 4 to 7 s does both at once, with the reward queued ahead of the
// close.
void DesktopAdService::stepLocked(double now) {
    if (slot_ == Slot::Loading && now >= loadDue_) {
        if (loadFills_) {
            slot_ = Slot::Loaded;
            queued_.push_back([this] { OnAdLoaded.raise(*this, {}); });
        } else {
            slot_ = Slot::NotLoaded;
            const std::string why = unitId_.empty() ? "Missing ad unit id" : "No fill";
            queued_.push_back([this, why] { OnAdFailedToLoad.raise(*this, {why}); });
        }
    }
    if (slot_ != Slot::Showing) return;
    const double t = now - shownAt_;
    bool close = closeRequested_;
    if (mode_ == Mode::Skip && !rewarded_ && t >= settings_.skipAfter) close = true;
    // A pending close wins over a pay-out that falls due in the same step.
    if (!close && !rewarded_ && t >= settings_.duration) {
        rewarded_ = true;
        queued_.push_back([this] { OnAdRewarded.raise(*this, {"reward", 1.0}); });
    }
    if (rewarded_ && t >= settings_.duration + settings_.endCard) close = true;
    if (close) {
        slot_ = Slot::NotLoaded;
        closeRequested_ = false;
        queued_.push_back([this] { OnAdClosed.raise(*this, {}); });
    }
}

// Covers timed changes alone. A close request has no due time, so advance() and run() look at its
// flag as well.
double DesktopAdService::nextDueLocked() const {
    if (slot_ == Slot::Loading) return loadDue_;
    if (slot_ != Slot::Showing) return kNever;
    double due = rewarded_ ? shownAt_ + settings_.duration + settings_.endCard : shownAt_ + settings_.duration;
    if (mode_ == Mode::Skip && !rewarded_) due = std::min(due, shownAt_ + settings_.skipAfter);
    return due;
}

// The queue is swapped out before the lock is released, so events that a handler causes collect in
// a fresh one. Returning true makes run() step again for them.
bool DesktopAdService::raiseQueued(std::unique_lock<std::mutex>& lock) {
    if (queued_.empty()) return false;
    std::vector<std::function<void()>> now;
    now.swap(queued_);
    lock.unlock();
    for (auto& e : now) e();
    lock.lock();
    return true;
}

void DesktopAdService::run() {
    std::unique_lock lock(lock_);
    while (!stop_) {
        if (clock_ == Clock::Frames) {
            wake_.wait(lock, [this] { return stop_ || ticket_ != servedTicket_; });
            if (stop_) break;
            // A handler may load or show again: keep going until nothing more falls due now.
            do stepLocked(frameNow_);
            while (raiseQueued(lock) && !stop_);
            servedTicket_ = ticket_;
            served_.notify_all();
        } else {
            do stepLocked(wallSeconds());
            while (raiseQueued(lock) && !stop_);
            const double due = nextDueLocked();
            auto ready = [this] { return stop_ || !queued_.empty() || closeRequested_ || slot_ == Slot::Loading; };
            // Infinity cannot be turned into a clock duration, so an idle slot waits without a
            // time limit until there is work.
            if (due == kNever) {
                wake_.wait(lock, ready);
            } else {
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(std::max(0.0, due - wallSeconds())));
                wake_.wait_until(lock, until);
            }
        }
    }
}

// Must not be called from an event handler: it would wait for the very thread it runs on.
void DesktopAdService::advance(double now) {
    if (clock_ != Clock::Frames) return;
    std::unique_lock lock(lock_);
    // Time never runs backwards, even if a caller passes an earlier value.
    frameNow_ = std::max(frameNow_, now);
    // Nothing falls due and nothing waits to be raised: the thread would do nothing, and waking
    // it every frame costs a round trip that a busy machine stretches to milliseconds.
    if (queued_.empty() && !closeRequested_ && nextDueLocked() > frameNow_) return;
    ++handOvers_;
    const uint64_t ticket = ++ticket_;
    wake_.notify_all();
    served_.wait(lock, [this, ticket] { return stop_ || servedTicket_ >= ticket; });
}

// The fields are read under one lock, so they belong to the same moment. With no video showing
// they keep their defaults.
DesktopAdService::View DesktopAdService::view() const {
    std::lock_guard g(lock_);
    View v;
    v.showing = slot_ == Slot::Showing;
    if (!v.showing) return v;
    const double now = nowLocked();
    v.elapsed = now - shownAt_;
    v.closable = closableLocked(now);
    v.rewarded = rewarded_;
    v.advert = advert_;
    return v;
}

int DesktopAdService::videosShown() const {
    std::lock_guard g(lock_);
    return videosShown_;
}

uint64_t DesktopAdService::handOvers() const {
    std::lock_guard g(lock_);
    return handOvers_;
}

std::string DesktopAdService::lastUnitId() const {
    std::lock_guard g(lock_);
    return unitId_;
}

AdRequest DesktopAdService::lastRequest() const {
    std::lock_guard g(lock_);
    return request_;
}

}  // namespace sw::ads
