/*
 * Owns the rewarded video and keeps it supplied. Creation publishes the controller, start wraps
 * the ads service in a video whose events pass through post_, subscribes the logging handlers and
 * asks for the first load; each closed event asks for the next. When no video could be built,
 * rewardBasedVideo stays null, and requesting or showing one then does nothing beyond a log line
 * at most.
 */
#include "services/AdsController.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "profile/CUtils.h"
#include "services/GameConfig.h"

namespace sw {

Ref<AdsController> AdsController::instance;

std::string trimUnitId(const std::string& id) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = id.find_first_not_of(blanks);
    // An all-blank identifier ends here, since the arithmetic below needs a character to keep. For
    // two spaces, "ab" and a line break, first is 2 and the last kept position 3, so 3 - 2 + 1 = 2
    // characters are copied.
    if (first == std::string::npos) return {};
    return id.substr(first, id.find_last_not_of(blanks) - first + 1);
}

void AdsController::onCreate() { instance = this; }

void AdsController::onStart() {
    // The order matters: the request does nothing until the video exists, and the handlers must be
    // subscribed before the first load can report its outcome.
    InitRewardedVideo();
    RequestRewardBasedVideo();
}

void AdsController::onDestroy() {
    // Events posted but not yet raised go with the video.
    rewardBasedVideo = nullptr;
    // The bare pointer into this object is cleared first, so nobody reading it during the
    // destruction finds a dying video.
    video_.reset();
    // A controller created later may have taken the reference; it must keep it.
    if (instance.get() == this) instance = nullptr;
}

// Only stored here; InitRewardedVideo reads it at start and builds no video without it.
void AdsController::deliverEventsThrough(ads::FrameThreadVideo::Post post) { post_ = std::move(post); }

void AdsController::InitRewardedVideo() {
    std::shared_ptr<ads::RewardedVideo> service = ads::service();
    if (!service) {
        log::warning("No ads service runs: rewarded videos are off");
        return;
    }
    if (!post_) {
        log::error("AdsController has nothing to hand the ads service's events to the frame thread: rewarded videos are off");
        return;
    }
    video_ = std::make_unique<ads::FrameThreadVideo>(std::move(service), post_);
    // video_ owns the object; consumers get this bare pointer and must not keep it past the
    // controller.
    rewardBasedVideo = video_.get();
    Ref<AdsController> self(this);
    // One helper serves handlers with different argument types, because both the method and the
    // arguments are generic. The controller is looked up at each event, so one raised after it has
    // gone is dropped.
    auto bind = [self](auto method) {
        return [self, method](ads::RewardedVideo& sender, const auto& args) {
            if (AdsController* a = self.get()) (a->*method)(sender, args);
        };
    };
    rewardBasedVideo->OnAdLoaded.subscribe(bind(&AdsController::HandleRewardBasedVideoLoaded));
    rewardBasedVideo->OnAdFailedToLoad.subscribe(bind(&AdsController::HandleRewardBasedVideoFailedToLoad));
    rewardBasedVideo->OnAdOpening.subscribe(bind(&AdsController::HandleRewardBasedVideoOpened));
    rewardBasedVideo->OnAdStarted.subscribe(bind(&AdsController::HandleRewardBasedVideoStarted));
    rewardBasedVideo->OnAdRewarded.subscribe(bind(&AdsController::HandleRewardBasedVideoRewarded));
    rewardBasedVideo->OnAdClosed.subscribe(bind(&AdsController::HandleRewardBasedVideoClosed));
    rewardBasedVideo->OnAdLeavingApplication.subscribe(bind(&AdsController::HandleRewardBasedVideoLeftApplication));
}

void AdsController::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    GameConfig* config = GameConfig::instance.get();
    if (!config) log::warning("No GameConfig: the rewarded video is requested without a unit identifier");
    // Read and trimmed at each request, so a changed identifier counts from the next load on.
    const std::string unit = config ? trimUnitId(config->unitIds.androidRewarded) : std::string();
    rewardBasedVideo->LoadAd(CreateAdRequest(), unit);
}

ads::AdRequest AdsController::CreateAdRequest() {
    ads::AdRequest r;
    r.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    r.keywords = {"game"};
    r.tagForChildDirectedTreatment = false;
    r.extras["color_bg"] = "9B30FF";
    return r;
}

void AdsController::ShowRewardBasedVideo() {
    // Checked here whatever the caller has checked, so a click that comes too early ends in a log
    // line instead of a call to Show.
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
    else log::info("Reward based video ad is not ready yet");
}

bool AdsController::CanOfferVideo() const {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return false;
    const GameConfig* config = GameConfig::instance.get();
    return CUtils::IsActionAvailable("rewarded_video", config ? config->rewardedVideoPeriod : 0, true);
}

void AdsController::HandleRewardBasedVideoLoaded(ads::RewardedVideo&, const ads::EventArgs&) {
    log::info("HandleRewardBasedVideoLoaded event received");
}

void AdsController::HandleRewardBasedVideoFailedToLoad(ads::RewardedVideo&, const ads::AdFailedToLoadEventArgs& args) {
    log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.Message);
}

void AdsController::HandleRewardBasedVideoOpened(ads::RewardedVideo&, const ads::EventArgs&) {
    log::info("HandleRewardBasedVideoOpened event received");
}

void AdsController::HandleRewardBasedVideoStarted(ads::RewardedVideo&, const ads::EventArgs&) {
    log::info("HandleRewardBasedVideoStarted event received");
}

void AdsController::HandleRewardBasedVideoRewarded(ads::RewardedVideo&, const ads::Reward& args) {
    // The amount as a double prints in its shortest form ("1", "2.5").
    char amount[32];
    // Six significant digits at most, so the text fits the buffer: 1234567 becomes "1.23457e+06".
    std::snprintf(amount, sizeof amount, "%g", args.Amount);
    log::info(std::string("HandleRewardBasedVideoRewarded event received for ") + amount + " " + args.Type);
}

void AdsController::HandleRewardBasedVideoClosed(ads::RewardedVideo&, const ads::EventArgs&) {
    // The replacement is requested at once, but until it has loaded ShowRewardBasedVideo only logs
    // and the video buttons answer with a toast.
    RequestRewardBasedVideo();
    log::info("HandleRewardBasedVideoClosed event received");
}

void AdsController::HandleRewardBasedVideoLeftApplication(ads::RewardedVideo&, const ads::EventArgs&) {
    log::info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace sw
