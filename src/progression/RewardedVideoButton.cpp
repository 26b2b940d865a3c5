/*
 * Decides which video button on screen receives the reward of a watched video, and what the
 * general button does with it. Each enabled button subscribes after a delay through AddEvents,
 * which silences the earlier ones and puts itself last in a shared list; onDisable takes it out
 * and hands the rewards back to the one before. A click only asks the ads controller to show a
 * video: the reward comes later through the subscription, and the general button puts it off once
 * more to a frame step.
 */
#include "progression/RewardedVideoButton.h"

#include <string>
#include <vector>

#include "collection/KnifeShop.h"
#include "framework/GUIManager.h"
#include "framework/StepCaller.h"
#include "framework/Timer.h"
#include "framework/Toast.h"
#include "platform/core/Log.h"
#include "profile/CUtils.h"
#include "progression/PowerUpConfigs.h"
#include "services/AdsController.h"
#include "services/GameConfig.h"
#include "services/Sound.h"
#include "platform/ui/Actions.h"

namespace sw {
namespace {
constexpr const char* kGiftDialog = "GUIs/Dialogs/Gift/GiftDialog";

ads::RewardedVideo* video() {
    AdsController* ads = AdsController::instance.get();
    return ads ? ads->rewardBasedVideo : nullptr;
}
// Without a configuration the period is 0 seconds.
int period() {
    GameConfig* config = GameConfig::instance.get();
    return config ? config->rewardedVideoPeriod : 0;
}
void toast(const std::string& text) {
    if (Toast* t = Toast::instance.get()) t->ShowMessage(text, 1.5f);
}
// The buttons that subscribed, in order, the last one holding the rewards; frame thread only.
std::vector<Ref<RewardedVideoOffer>>& holders() {
    static std::vector<Ref<RewardedVideoOffer>> list;
    return list;
}
// Dead references go along with the given button, so the list holds none right after this call;
// AddEvents and onDisable count on that when they dereference entries unchecked.
void forget(const RewardedVideoOffer* button) {
    std::erase_if(holders(), [button](const Ref<RewardedVideoOffer>& r) { return !r || r.get() == button; });
}
}  // namespace

Signal<> RewardedVideoOffer::onButtonTakesRewards;

void RewardedVideoOffer::subscribeAfter(float delay) {
    Ref<RewardedVideoOffer> self(this);
    Timer::Schedule(this, delay, [self] {
        // The button may be gone by the time the delay ends.
        if (RewardedVideoOffer* b = self.get()) b->AddEvents();
    });
}

void RewardedVideoOffer::AddEvents() {
    ads::RewardedVideo* v = video();
    // Returns before the list is touched, so whoever holds the rewards keeps them.
    if (!v) return;
    // A button subscribing again lets go first and leaves its old place in the list, so it is
    // never subscribed or listed twice.
    unsubscribeReward();
    forget(this);
    for (const Ref<RewardedVideoOffer>& below : holders()) below->unsubscribeReward();
    Ref<RewardedVideoOffer> self(this);
    subscription_ = v->OnAdRewarded.subscribe([self](ads::RewardedVideo& sender, const ads::Reward& reward) {
        if (RewardedVideoOffer* b = self.get()) b->HandleRewardBasedVideoRewarded(sender, reward);
    });
    holders().push_back(self);
    onButtonTakesRewards.emit();
    afterSubscribing();
}

void RewardedVideoOffer::onDisable() {
    // Read before unsubscribeReward clears the id. With A then B subscribed, the list is A, B and
    // only B holds: disabling B makes A subscribe again, while disabling A first just removes it
    // and B keeps the rewards.
    const bool held = subscribed();
    unsubscribeReward();
    forget(this);
    if (!held || holders().empty()) return;
    if (RewardedVideoOffer* below = holders().back().get(); below->isLive()) below->AddEvents();
}

void RewardedVideoOffer::unsubscribeReward() {
    if (subscription_ == 0) return;
    if (ads::RewardedVideo* v = video()) v->OnAdRewarded.unsubscribe(subscription_);
    // Cleared even when the video has already gone, as 0 is what marks a button as not subscribed.
    subscription_ = 0;
}

bool RewardedVideoOffer::IsActionAvailable() const { return CUtils::IsActionAvailable(ACTION_NAME, period(), true); }

bool RewardedVideoOffer::IsAdAvailable() const {
    ads::RewardedVideo* v = video();
    return v && v->IsLoaded();
}

void RewardedVideoOffer::OnClick() {
    if (IsActionAvailable() && IsAdAvailable()) {
        if (AdsController* ads = AdsController::instance.get()) ads->ShowRewardBasedVideo();
    } else if (IsActionAvailable()) {
        toast("Ad is not available now, please wait..");
    } else {
        // The fraction is cut off: a period of 30 with 12.4 seconds passed leaves 17.6, shown as
        // 17.
        const int wait = int(double(period()) - CUtils::GetActionDeltaTime(ACTION_NAME));
        toast("Please wait " + std::to_string(wait) + " seconds for the next ad");
    }
    if (Sound* s = Sound::instance.get()) s->PlayButton(Sound::Button::Default);
}

void RewardedVideoButton::fields(Fields<RewardedVideoButton>& f) {
    f.add("appleText", &RewardedVideoButton::appleText).add("unlockKnife", &RewardedVideoButton::unlockKnife);
}

void RewardedVideoButton::onEnable() {
    subscribeAfter(0.1f);
    // The same number goes on the label and later to the gift dialog, so the gift matches what the
    // button promised.
    amount = PowerUpConfigs::Instance().GetValuePowerUp(PowerUpType::VIDEO_APPLE);
    if (ui::Label* l = appleText.get()) l->setText("+" + std::to_string(amount));
}

void RewardedVideoButton::HandleRewardBasedVideoRewarded(ads::RewardedVideo&, const ads::Reward&) {
    Ref<RewardedVideoButton> self(this);
    if (StepCaller* caller = StepCaller::Instance())
        caller->RegisterStepFunction([self] {
            if (RewardedVideoButton* b = self.get()) b->TrueCallback();
        });
}

void RewardedVideoButton::TrueCallback() {
    if (unlockKnife) {
        if (KnifeShop* shop = KnifeShop::intance.get()) shop->DoneWatchVideoUnlock();
    } else if (GUIManager* gui = GUIManager::Instance()) {
        // The gift dialog, by its path: it grants the apples itself.
        gui->ShowDialog<BaseDialog>(kGiftDialog, amount);
    }
    // Stamped when the reward runs, not at the click, so a video that brought no reward starts no
    // waiting period here.
    CUtils::SetActionTime(ACTION_NAME);
}

}  // namespace sw
