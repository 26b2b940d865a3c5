// A player for headless runs and demos: presses the fire button (Space) when it judges the throw
// safe ("smart") or at random moments ("random"), meets the run end like a player (the continue
// offer, then restart on the game-over screen), and keeps a tally.
//
// Past stage 16 the smart bot tires: each knife has a small, growing chance of being thrown
// unjudged, so long runs meet the run end too. The smart bot reads only what the screen shows: the target's angle frame by frame, the knives
// stuck in it and whether a knife is in the hand or in flight. Targets turn through a repeating
// rhythm; once the bot has seen it repeat, it knows its period and foresees the angle at the
// knife's arrival from what the target did one period earlier (and only while that foresight
// held for the last moments). Until then it watches; but where frames come unevenly (a window),
// each step starts up to a frame late and no period ever holds, so there it foresees by the past
// moments most like the present (TurnLookup), and throws only when all of them agree the throw is
// safe. It throws into the middle of the widest gap it can reach safely.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/TurnLookup.h"
#include "gameplay/TurnSearch.h"
#include "platform/runtime/System.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace sw {

class Circle;
class CircleCollider2D;
class GamePlayManager;

struct BotTally {
    int stageReached = 0;
    int knivesThrown = 0;
    int applesWon = 0;
    int clashes = 0;
    int bossesBeaten = 0;
    int stagesCleared = 0;
    int runs = 1;
    int offers = 0;           // continue offers seen
    int gameOverScreens = 0;  // game-over screens seen
    int slips = 0;            // knives the tired smart bot threw unjudged
    // How far knives landed from where the bot foresaw them (degrees of rim), summed.
    double aimErrorSum = 0;
    int aimSamples = 0;
};

class ThrowBot : public System {
public:
    enum class Kind { Smart, Random };

    // `seed` feeds the random bot's own draws, which never touch the game's. With `acceptOffers`
    // the bot takes every continue offer; otherwise it declines every other one and lets the rest
    // run out. It presses restart on the game-over screen.
    ThrowBot(Kind kind, uint64_t seed, bool acceptOffers = false);

    const char* name() const override { return "ThrowBot"; }
    // Before the input system applies the frame's events.
    int order() const override { return -10; }
    void pollInput() override;

    const BotTally& tally() const { return tally_; }
    // "bot smart: stage 16 reached, ..." for the end of a run.
    std::string summary() const;

    // The smallest angle (degrees) between the arrival point and a stuck knife at which the
    // smart bot throws.
    static constexpr float kSafeClearance = 13.0f;
    // From this stage on, each knife has a chance of going unjudged: kSlipPerStage for every
    // stage past it (a smart run to stage 16 plays exactly as it always did).
    static constexpr int kTiresAfterStage = 16;
    static constexpr double kSlipPerStage = 0.01;

private:
    // Seconds a dialog is on screen before the bot answers it.
    static constexpr double kDialogReadTime = 0.8;
    double dialogSince_ = -1;

    using Sample = TurnSample;
    bool knifeReady() const;
    bool knifeInFlight() const;
    void track(Circle& target);
    void findPeriod();
    float angleAt(double t) const;
    // The angle `ahead` seconds after `from`, by the rhythm; false when history is too short.
    bool replay(double from, float ahead, float& angle) const;
    // The target's angles at the moments a rhythm's foresight is checked against (now and every
    // sixth grid step back to the 24th), read once for all the look-aheads of one judgement.
    struct CheckedAngles {
        float angle[5] = {};
        bool read[5] = {};
    };
    // The target's angle `ahead` seconds from now, or false when it cannot be foreseen.
    bool foresee(float ahead, float& angle, CheckedAngles& checked) const;
    // Where frames come unevenly and no rhythm holds: fills `arrivals` with the arrival points by
    // every look-alike of the present (TurnLookup) over the knife's last stretch, `arrival` by the
    // closest; false when the past holds none.
    bool lookUp(float flight, std::vector<float>& arrivals, float& arrival);
    bool smartWantsToThrow(Circle& target);
    void noteLandings(Circle& target);
    void press();
    // The run is over: answers the offer, presses restart on the game-over screen.
    void meetRunEnd();
    // Taps a visible "Restart" button of the run end; false when there is none.
    bool tapRestartButton();

    Kind kind_;
    bool acceptOffers_;
    uint64_t random_;
    BotTally tally_;
    int apples0_ = -1;
    int lastStage_ = 0;
    bool releaseNext_ = false;
    // A restart was pressed; the finished run still reads as over until the new one starts.
    bool restarting_ = false;
    double overSince_ = -1;
    // When the offer and the game-over screen came up; -1 while they are not shown.
    double offerSince_ = -1;
    bool offerAnswered_ = false;
    double screenSince_ = -1;
    double nextRandomThrow_ = 0;
    // When the knife in the hand became ready to throw; -1 while none is.
    double readySince_ = -1;
    // When a tired smart bot throws the readied knife unjudged; -1 for a judged throw.
    double slipAt_ = -1;
    // The last throw was unjudged: its landing says nothing of the aim.
    bool lastWasSlip_ = false;
    // Since when a screen has been waiting for a press to go on.
    double waitingSince_ = -1;

    ObjRef controller_;  // the game scene controller's object
    bool controllerSeen_ = false;
    ObjRef tracked_;
    Ref<CircleCollider2D> collider_;  // the tracked target's, as last found
    std::vector<Sample> history_;
    std::vector<float> grid_;  // the history on an even 1/80 s grid, from its first sample
    int gridValid_ = 0;        // grid points still true of the history (0 once it loses its start)
    std::vector<float> vel_;   // turn from each grid point to the next
    std::vector<double> speedSum_;  // sums of |vel_| before each grid point
    turns::RepeatSearch repeats_;  // the grid's shortest repeat, kept from one search to the next
    double period_ = 0;        // seconds; 0 while unknown
    int framesSincePeriod_ = 0;
    int knownKnives_ = 0;
    float lastForesight_ = 0;  // arrival angle on the rim (target frame) of the last throw
    // Frames have come at uneven times (a window): rhythms never repeat exactly there.
    bool unevenFrames_ = false;
    float lastFrameTime_ = 0;
    float frameSpread_ = 0;  // the longest recent frame, seconds
    TurnLookup lookup_;
    std::vector<float> arrivals_;  // scratch
};

// The module "bot" (`--bot NAME`): a bot plays the launch and prints its tally at the end.
void addBotModule();

}  // namespace sw
