#include "gameplay/ThrowBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "collection/UnlockKnifeDialog.h"
#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Knife.h"
#include "gameplay/TurnSearch.h"
#include "framework/BaseDialog.h"
#include "framework/GUIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "profile/GameManager.h"

namespace sw {

namespace {
// Seconds the bot looks at the game-over screen before it presses restart, and at the continue
// offer before it answers.
constexpr double kRestartAfter = 2.5;
constexpr double kAnswerAfter = 1.5;
// World units per second of a thrown knife (the impulse of 25 on a body of mass 1).
constexpr float kKnifeSpeed = 25.0f;
// From the press to the knife's first move, beyond the flight itself: the press is read in this
// frame's input and the push acts from the next fixed step, while the angles read here are a frame
// old; measured, the two cancel.
constexpr float kLatency = 0.0f;
// A knife readied less than this long ago is still rising into the hand.
constexpr double kSettle = 0.25;
// Seconds the bot looks at a screen that waits for a press (tagged "Continue") before pressing it;
// longer than a screen that goes on by itself takes.
constexpr double kContinueAfter = 4.5;

// Counts the shown objects under `o` (itself included) that carry `tag`, and keeps the first:
// only the shown part of the tree is walked.
void findShownTagged(SceneObject& o, const std::string& tag, int& count, SceneObject*& first) {
    if (!o.activeSelf()) return;
    if (o.tag == tag && !o.isBeingRemoved() && count++ == 0) first = &o;
    for (SceneObject* c : o.children()) findShownTagged(*c, tag, count, first);
}

// The control a player presses to go on from a screen, or null.
ui::Button* continueButton() {
    static const std::string kTag = "Continue";
    // Most frames show no such control, and the screen that does shows one: only when that does
    // not settle it is the type of every component of the scene read.
    int shown = 0;
    SceneObject* only = nullptr;
    for (SceneObject* r : world().roots()) findShownTagged(*r, kTag, shown, only);
    if (shown == 0) return nullptr;
    if (shown == 1) {
        ui::Button* button = nullptr;
        int buttons = 0;
        for (const auto& c : only->components())
            if (!c->isBeingRemoved())
                if (auto* b = dynamic_cast<ui::Button*>(c.get()); b && buttons++ == 0) button = b;
        if (buttons <= 1) return button;
    }
    std::vector<ui::Button*> buttons;
    world().findObjectsOfType(buttons);
    for (ui::Button* b : buttons)
        if (b->gameObject()->tag == kTag && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

// The knife-unlock dialog while it is on screen. It opens only through the dialog manager, so its
// few cached dialogs are looked at rather than every component of the scene, frame after frame.
UnlockKnifeDialog* unlockDialogShown() {
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return nullptr;
    // Most are hidden: whether one shows is asked before its type.
    for (const auto& [path, dialog] : gui->dictTempDialog)
        if (BaseDialog* b = dialog.get(); b && b->gameObject()->activeInHierarchy())
            if (auto* d = dynamic_cast<UnlockKnifeDialog*>(b)) return d;
    return nullptr;
}

// Seconds of turning the bot remembers, and the grid it compares them on.
constexpr double kMemory = 12.0;
constexpr double kGrid = 1.0 / 80.0;
// Seconds of watching before a found rhythm is trusted.
constexpr double kTrustAfter = 2.5;
// The knife's last stretch below the rim (its length at 25 units/s), in seconds: stuck knives
// must keep clear of the arrival point over all of it, not only at the moment it arrives.
constexpr float kApproach = 0.05f;
// Seconds of watching a target before its look-alikes are trusted: its longest rhythm, seen whole,
// and the half second they are matched on.
constexpr double kLookAfter = 5.0;
// Seconds a knife waits on the look-alikes' agreement before the closest one alone decides (and
// twice that before it stops allowing for a frame's lateness).
constexpr double kPatience = 6.0;

float wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

uint64_t splitmix(uint64_t& s) {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Knives stuck in a target, as rim angles in its own frame (degrees, counter-clockwise from +x).
void stuckAngles(const SceneObject& target, std::vector<float>& out) {
    out.clear();
    for (SceneObject* c : target.children()) {
        if (c->tag != "Knife" || !c->activeSelf()) continue;
        const Vec3 p = c->localPosition();
        out.push_back(std::atan2(p.y, p.x) * kRad2Deg);
    }
}
}  // namespace

ThrowBot::ThrowBot(Kind kind, uint64_t seed, bool acceptOffers)
    : kind_(kind), acceptOffers_(acceptOffers), random_(seed), repeats_(int((kMemory + 1.0) / kGrid) + 2) {
    // The memory at up to 240 frames a second, its even grid and the arrival points of every
    // look-alike, sized once: following a target and judging a throw allocate nothing in a frame.
    history_.reserve(size_t((kMemory + 1.0) * 240.0) + 2);
    const size_t points = size_t((kMemory + 1.0) / kGrid) + 2;
    grid_.reserve(points);
    vel_.reserve(points);
    speedSum_.reserve(points);
    arrivals_.reserve(1024);
}

bool ThrowBot::knifeReady() const {
    GamePlayManager* gpm = GamePlayManager::instance.get();
    if (!gpm || GameManager::isGameOver) return false;
    SceneObject* fire = gpm->fireBtn.get();
    Knife* k = gpm->currentKnife.get();
    return fire && fire->activeInHierarchy() && k && !k->isFire;
}

bool ThrowBot::knifeInFlight() const {
    GamePlayManager* gpm = GamePlayManager::instance.get();
    SceneObject* hand = gpm ? gpm->KnifeSpawnPoint.get() : nullptr;
    if (!hand) return false;
    // The hand holds a stage's knives, hidden until their turn: only the shown ones are looked up.
    for (SceneObject* c : hand->children()) {
        if (!c->activeSelf()) continue;
        if (Knife* k = c->getComponent<Knife>(); k && k->isFire && !k->isHitted) return true;
    }
    return false;
}

void ThrowBot::track(Circle& target) {
    SceneObject* o = target.gameObject();
    if (tracked_.get() != o) {
        tracked_ = o;
        history_.clear();
        gridValid_ = 0;
        period_ = 0;
        framesSincePeriod_ = 0;
        knownKnives_ = 0;
    }
    // A frame's time is what the bot sees of the clock: if it varies, so do the rhythm's steps.
    const float frameTime = Time::unscaledDeltaTime();
    if (lastFrameTime_ > 0 && std::abs(frameTime - lastFrameTime_) > 5e-4f) unevenFrames_ = true;
    lastFrameTime_ = frameTime;
    frameSpread_ = std::max(std::min(frameTime, 0.05f), frameSpread_ * 0.98f);
    const double now = Time::time();
    float angle = o->rotation();
    if (!history_.empty()) {
        if (now <= history_.back().t) return;
        angle = history_.back().angle + wrap180(angle - history_.back().angle);
    }
    history_.push_back({now, angle, Time::deltaTime()});
    if (now - history_.front().t > kMemory + 1.0) {
        auto keep = std::lower_bound(history_.begin(), history_.end(), now - kMemory,
                                     [](const Sample& s, double t) { return s.t < t; });
        history_.erase(history_.begin(), keep);
        gridValid_ = 0;
    }
    if (++framesSincePeriod_ >= 10) {
        framesSincePeriod_ = 0;
        findPeriod();
    }
}

float ThrowBot::angleAt(double t) const {
    if (history_.empty()) return 0;
    if (t <= history_.front().t) return history_.front().angle;
    if (t >= history_.back().t) return history_.back().angle;
    auto hi = history_.begin() + std::ptrdiff_t(turns::firstFrom(history_, t));
    auto lo = hi - 1;
    const double f = (t - lo->t) / (hi->t - lo->t);
    return float(lo->angle + (hi->angle - lo->angle) * f);
}

void ThrowBot::findPeriod() {
    period_ = 0;
    if (history_.size() < 3) return;
    const double t0 = history_.front().t;
    const int n = int((history_.back().t - t0) / kGrid) + 1;
    if (n < 60) return;
    // The grid grows with the history: points before the last one seen are interpolated between
    // the same samples as before, so only the last one and the new ones are worked out.
    const int from = std::max(0, std::min(gridValid_, n) - 1);
    grid_.resize(size_t(n));
    vel_.resize(size_t(n - 1));
    speedSum_.resize(size_t(n));
    for (int j = from; j < n; ++j) grid_[size_t(j)] = angleAt(t0 + j * kGrid);
    const int velFrom = std::max(0, from - 1);
    speedSum_[0] = 0;
    for (int j = velFrom; j < n - 1; ++j) {
        vel_[size_t(j)] = grid_[size_t(j) + 1] - grid_[size_t(j)];
        speedSum_[size_t(j) + 1] = speedSum_[size_t(j)] + std::abs(vel_[size_t(j)]);
    }
    gridValid_ = n;
    // The shortest shift under which everything seen repeats, and seen at least once more.
    const int p = repeats_.shortest(vel_.data(), speedSum_.data(), n, velFrom);
    // Constant turning so far matches every shift: trust a short period only after a while, when
    // a change of step would have shown.
    if (p > 0 && (n - 1) * kGrid >= std::max(2 * p * kGrid + 0.25, kTrustAfter)) period_ = p * kGrid;
}

bool ThrowBot::replay(double from, float ahead, float& angle) const {
    // What the target did over the same part of its rhythm, whole periods earlier.
    const double back = std::max(1.0, std::ceil(ahead / period_)) * period_;
    if (from - back < history_.front().t) return false;
    angle = angleAt(from) + angleAt(from - back + ahead) - angleAt(from - back);
    return true;
}

bool ThrowBot::foresee(float ahead, float& angle, CheckedAngles& checked) const {
    if (history_.size() < 3) return false;
    const double now = history_.back().t;
    if (period_ > 0) {
        // Trust the rhythm only while it foretold the last moments right.
        bool good = true;
        for (int k = 0; k <= 24 && good; k += 6) {
            const double at = now - k * kGrid;
            float guess = 0;
            if (!replay(at - ahead, ahead, guess)) {
                good = false;
                break;
            }
            const int i = k / 6;
            if (!checked.read[i]) {
                checked.angle[i] = angleAt(at);
                checked.read[i] = true;
            }
            good = std::abs(guess - checked.angle[i]) < 1.5f;
        }
        return good && replay(now, ahead, angle);
    }
    // Until the rhythm is known the bot only watches: a step may end at any moment.
    return false;
}

bool ThrowBot::lookUp(float flight, std::vector<float>& arrivals, float& arrival) {
    if (history_.size() < 3 || history_.back().t - history_.front().t < kLookAfter) return false;
    if (!lookup_.look(history_, flight)) return false;
    arrivals.clear();
    // A knife kept waiting long goes by the closest look-alike alone, and then no longer allows
    // for a step starting a frame off either: a player's patience ends too.
    const double waited = readySince_ < 0 ? 0.0 : Time::time() - readySince_;
    const float spread = waited > 2 * kPatience ? 0.0f : frameSpread_;
    for (int i = 0; i < 3; ++i)
        lookup_.foresee(std::max(0.0f, flight - kApproach * float(i) / 2), spread, arrivals, waited > kPatience);
    for (float& a : arrivals) a = -90.0f - a;
    arrival = -90.0f - lookup_.closest(flight);
    return true;
}

void ThrowBot::noteLandings(Circle& target) {
    SceneObject* o = target.gameObject();
    int knives = 0;
    SceneObject* newest = nullptr;
    for (SceneObject* c : o->children())
        if (c->tag == "Knife") {
            ++knives;
            newest = c;
        }
    if (knives > knownKnives_ && newest && tally_.knivesThrown > 0 && knownKnives_ > 0 && !lastWasSlip_) {
        const Vec3 p = newest->localPosition();
        tally_.aimErrorSum += std::abs(wrap180(std::atan2(p.y, p.x) * kRad2Deg - lastForesight_));
        ++tally_.aimSamples;
    }
    knownKnives_ = knives;
}

bool ThrowBot::smartWantsToThrow(Circle& target) {
    SceneObject* o = target.gameObject();
    // Still growing in: its rim is not where it will be.
    if (std::abs(o->localScale().x - 0.7f) > 0.01f) return false;
    GamePlayManager* gpm = GamePlayManager::instance.get();
    SceneObject* hand = gpm ? gpm->KnifeSpawnPoint.get() : nullptr;
    // Components join an object at the end of its list, so the first collider found stays the
    // first until it goes: only then is the target's list read again.
    CircleCollider2D* collider = collider_.get();
    if (!collider || collider->gameObject() != o || collider->isBeingRemoved()) {
        collider = o->getComponent<CircleCollider2D>();
        collider_ = Ref<CircleCollider2D>(collider);
    }
    if (!hand || !collider) return false;

    const float radius = collider->radius * o->lossyScale().x;
    const float distance = std::max(0.0f, o->position().y - radius - hand->position().y);
    const float flight = distance / kKnifeSpeed + kLatency;
    // The knife arrives at the bottom of the rim; in the target's frame that point is here, and it
    // sweeps by the stuck knives over the knife's last stretch.
    float sweep[3];
    bool foreseen = true;
    CheckedAngles checked;
    for (int i = 0; i < 3 && foreseen; ++i) {
        float turned = 0;
        foreseen = foresee(std::max(0.0f, flight - kApproach * float(i) / 2), turned, checked);
        sweep[i] = -90.0f - turned;
    }
    float arrival = sweep[0];
    std::vector<float>& arrivals = arrivals_;
    if (foreseen) arrivals.assign(sweep, sweep + 3);
    else if (!unevenFrames_ || !lookUp(flight, arrivals, arrival)) return false;

    static thread_local std::vector<float> stuck;
    if (stuck.capacity() < 64) stuck.reserve(64);
    stuckAngles(*o, stuck);
    lastForesight_ = arrival;
    if (stuck.empty()) return true;
    float clearance = 360;
    for (float a : stuck)
        for (float p : arrivals) clearance = std::min(clearance, std::abs(wrap180(p - a)));
    std::sort(stuck.begin(), stuck.end());
    float widest = 0;
    for (size_t i = 0; i < stuck.size(); ++i) {
        const float next = i + 1 < stuck.size() ? stuck[i + 1] : stuck[0] + 360;
        widest = std::max(widest, next - stuck[i]);
    }
    const float safe = kSafeClearance;
    // Aim for the middle of the widest gap; settle for less the longer the knife waits.
    const float waited = readySince_ < 0 ? 0.0f : float(Time::time() - readySince_ - kSettle);
    const float aim = std::clamp(0.4f * widest, safe, 40.0f) * (1.0f - std::min(waited / 4.0f, 0.6f));
    return clearance >= std::max(aim, safe);
}

namespace {
// The dialog's object when it is on screen.
SceneObject* shown(const Ref<BaseDialog>& dialog) {
    BaseDialog* d = dialog.get();
    return d && d->gameObject()->activeInHierarchy() ? d->gameObject() : nullptr;
}
}  // namespace

void ThrowBot::meetRunEnd() {
    GamePlayManager* gpm = GamePlayManager::instance.get();
    if (!gpm || scenes::loading()) return;
    const double now = Time::time();
    // While a power-up banner or a video plays there is nothing to press.
    if (SceneObject* offer = shown(gpm->adsShowView)) {
        if (offerSince_ < 0) {
            offerSince_ = now;
            offerAnswered_ = false;
            ++tally_.offers;
        }
        // Taken with the reward mode; otherwise every other offer is declined, the rest run out.
        if (offerAnswered_ || now - offerSince_ < kAnswerAfter) return;
        if (acceptOffers_ || tally_.offers % 2 == 1) {
            offerAnswered_ = true;
            const char* button = acceptOffers_ ? "/Bot/Continue" : "/Bot/NoThanks";
            if (!ui::tap(offer->path() + button)) log::warning("The bot could not answer the continue offer");
        }
        return;
    }
    offerSince_ = -1;
    SceneObject* screen = shown(gpm->gameOverView);
    if (!screen) screen = shown(gpm->gameChallengeOverDialog);
    if (!screen) {
        screenSince_ = -1;
        return;
    }
    if (screenSince_ < 0) {
        screenSince_ = now;
        ++tally_.gameOverScreens;
    }
    if (now - screenSince_ < kRestartAfter) return;
    // The restart button: the same scene again.
    if (!ui::tap(screen->path() + "/Restart")) {
        log::warning("The bot could not press restart; the run starts again without it");
        scenes::load("GameScene");
    }
    // The new run is counted when its controller appears.
    restarting_ = true;
    screenSince_ = -1;
    lastStage_ = 0;
    tracked_ = nullptr;
}

void ThrowBot::press() {
    input::injectKey(input::Key::Space, true);
    releaseNext_ = true;
    readySince_ = -1;
    ++tally_.knivesThrown;
}

bool ThrowBot::tapRestartButton() {
    // The run end's restart button, as a player sees it: on screen and not covered.
    SceneObject* found = nullptr;
    world().forEachObject([&](SceneObject& o) {
        if (found || o.name != "Restart" || !o.activeInHierarchy()) return;
        Vec2 p;
        if (!ui::screenPointOf(o, p)) return;
        SceneObject* hit = ui::hitAt(p);
        if (hit && (hit == &o || hit->isChildOf(&o))) found = &o;
    });
    return found && ui::tap(found->path());
}

void ThrowBot::pollInput() {
    if (releaseNext_) {
        input::injectKey(input::Key::Space, false);
        releaseNext_ = false;
    }
    if (apples0_ < 0) apples0_ = GameManager::Apple();
    tally_.applesWon = GameManager::Apple() - apples0_;

    // Every game scene after the first is a new run, whoever restarted it.
    if (GamePlayManager* now = GamePlayManager::instance.get(); now && now->gameObject() != controller_.get()) {
        if (controllerSeen_) ++tally_.runs;
        controllerSeen_ = true;
        controller_ = now->gameObject();
        lastStage_ = 0;
    }
    const int stage = GameManager::Stage();
    if (GamePlayManager::instance && !restarting_) {
        if (stage > lastStage_ && lastStage_ > 0) {
            tally_.stagesCleared += stage - lastStage_;
            if (lastStage_ % 5 == 0) ++tally_.bossesBeaten;
        }
        lastStage_ = stage;
        tally_.stageReached = std::max(tally_.stageReached, stage);
    }

    // A knife earned from a boss: the bot keeps the knife it throws and plays on, as "LATER" does.
    if (UnlockKnifeDialog* d = unlockDialogShown()) {
        if (dialogSince_ < 0) dialogSince_ = Time::time();
        if (Time::time() - dialogSince_ >= kDialogReadTime) {
            ui::tap(d->gameObject()->path() + "/Panel/Later");
            dialogSince_ = -1;
        }
        return;
    }
    dialogSince_ = -1;

    if (GameManager::isGameOver) {
        if (restarting_) return;
        if (overSince_ < 0) {
            overSince_ = Time::time();
            ++tally_.clashes;
        }
        meetRunEnd();
        return;
    }
    overSince_ = -1;
    offerSince_ = -1;
    screenSince_ = -1;
    restarting_ = false;

    GamePlayManager* gpm = GamePlayManager::instance.get();
    SceneObject* fire = gpm ? gpm->fireBtn.get() : nullptr;
    ui::Button* go = fire && !fire->activeInHierarchy() ? continueButton() : nullptr;
    if (go) {
        if (waitingSince_ < 0) {
            waitingSince_ = Time::time();
        } else if (Time::time() - waitingSince_ >= kContinueAfter) {
            ui::tap(go->gameObject()->path());
            waitingSince_ = -1;
        }
        return;
    }
    waitingSince_ = -1;
    Circle* target = gpm ? gpm->currentCircle.get() : nullptr;
    if (!target) return;
    track(*target);
    noteLandings(*target);
    if (releaseNext_ || !knifeReady() || knifeInFlight()) return;
    if (readySince_ < 0) {
        readySince_ = Time::time();
        // Deep into a run the smart bot tires like a player: now and then a knife goes at a
        // moment it did not judge. Its own draws, so the game's stay as they are.
        const int tired = GameManager::Stage() - kTiresAfterStage;
        slipAt_ = -1;
        if (kind_ == Kind::Smart && tired > 0 && double(splitmix(random_) % 10000) < tired * kSlipPerStage * 10000)
            slipAt_ = readySince_ + kSettle + double(splitmix(random_) % 1000) / 1000.0;
    }
    if (Time::time() - readySince_ < kSettle) return;
    if (slipAt_ >= 0) {
        if (Time::time() >= slipAt_) {
            ++tally_.slips;
            press();
            lastWasSlip_ = true;
        }
        return;
    }

    if (kind_ == Kind::Random) {
        if (Time::time() >= nextRandomThrow_) {
            press();
            nextRandomThrow_ = Time::time() + 0.15 + double(splitmix(random_) % 1000) / 1000.0;
        }
        return;
    }
    if (smartWantsToThrow(*target)) {
        press();
        lastWasSlip_ = false;
    }
}

std::string ThrowBot::summary() const {
    std::string aim;
    if (kind_ == Kind::Smart && tally_.aimSamples) {
        char a[64];
        std::snprintf(a, sizeof a, ", landing %.1f degrees from its aim on average", tally_.aimErrorSum / tally_.aimSamples);
        aim = a;
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "bot %s: stage %d reached, %d stages cleared (%d bosses), %d knives thrown, %d apples, %d clash%s in %d run%s, "
                  "%d offer%s, %d game-over screen%s%s",
                  kind_ == Kind::Smart ? "smart" : "random", tally_.stageReached, tally_.stagesCleared, tally_.bossesBeaten,
                  tally_.knivesThrown, tally_.applesWon, tally_.clashes, tally_.clashes == 1 ? "" : "es", tally_.runs,
                  tally_.runs == 1 ? "" : "s", tally_.offers, tally_.offers == 1 ? "" : "s", tally_.gameOverScreens,
                  tally_.gameOverScreens == 1 ? "" : "s", aim.c_str());
    return line;
}

namespace {
std::unique_ptr<ThrowBot> g_bot;

const Module kBotModule{
    "bot",
    900,
    [](const LaunchOptions& opt) {
        if (opt.bot.empty()) return true;
        ThrowBot::Kind kind;
        if (opt.bot == "smart") kind = ThrowBot::Kind::Smart;
        else if (opt.bot == "random") kind = ThrowBot::Kind::Random;
        else {
            log::error("Unknown bot \"" + opt.bot + "\" (smart, random)");
            return false;
        }
        // Only videos that pay out by themselves are worth a bot's while.
        g_bot = std::make_unique<ThrowBot>(kind, opt.seed + 1, opt.ads == "reward");
        engine::addSystem(g_bot.get());
        return true;
    },
    [] {
        if (!g_bot) return;
        std::printf("%s\n", g_bot->summary().c_str());
        std::fflush(stdout);
        engine::removeSystem(g_bot.get());
        g_bot.reset();
    },
    {},
};
}  // namespace

void addBotModule() { modules::add(kBotModule); }

}  // namespace sw
