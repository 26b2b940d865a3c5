// A player for headless runs and demos: presses the fire button (Space) when it judges the throw
// safe ("smart") or at random moments ("random"), restarts the run after a clash (with the run
// end's restart button, else it lets the game restart by itself), and keeps a tally. All it does
// is input, so a recording of a bot's run replays.
//
// The smart bot reads only what the screen shows: the target's angle frame by frame, the knives
// stuck in it and whether a knife is in the hand or in flight. Targets turn through a repeating
// rhythm; once the bot has seen it repeat, it knows its period and foresees the angle at the
// knife's arrival from what the target did one period earlier (and only while that foresight
// held for the last moments). Until then it watches. It throws into the middle of the widest gap
// it can reach safely.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/System.h"
#include "platform/scene/Handle.h"

namespace sw {

class Circle;
class GamePlayManager;

struct BotTally {
    int stageReached = 0;
    int knivesThrown = 0;
    int applesWon = 0;
    int clashes = 0;
    int bossesBeaten = 0;
    int stagesCleared = 0;
    int runs = 1;
    // How far knives landed from where the bot foresaw them (degrees of rim), summed.
    double aimErrorSum = 0;
    int aimSamples = 0;
};

class ThrowBot : public System {
public:
    enum class Kind { Smart, Random };

    // `seed` feeds the random bot's own draws, which never touch the game's.
    ThrowBot(Kind kind, uint64_t seed);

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

private:
    // Seconds a dialog is on screen before the bot answers it.
    static constexpr double kDialogReadTime = 0.8;
    double dialogSince_ = -1;

    struct Sample {
        double t;
        float angle;  // unwrapped degrees
    };
    bool knifeReady() const;
    bool knifeInFlight() const;
    void track(Circle& target);
    void findPeriod();
    float angleAt(double t) const;
    // The angle `ahead` seconds after `from`, by the rhythm; false when history is too short.
    bool replay(double from, float ahead, float& angle) const;
    // The target's angle `ahead` seconds from now, or false when it cannot be foreseen.
    bool foresee(float ahead, float& angle) const;
    bool smartWantsToThrow(Circle& target);
    void noteLandings(Circle& target);
    void press();
    // Taps a visible "Restart" button of the run end; false when there is none.
    bool tapRestartButton();

    Kind kind_;
    uint64_t random_;
    BotTally tally_;
    int apples0_ = -1;
    int lastStage_ = 0;
    bool releaseNext_ = false;
    // A restart was pressed; the finished run still reads as over until the new one starts.
    bool restarting_ = false;
    double overSince_ = -1;
    double nextRandomThrow_ = 0;
    // When the knife in the hand became ready to throw; -1 while none is.
    double readySince_ = -1;
    // Since when a screen has been waiting for a press to go on.
    double waitingSince_ = -1;

    ObjRef controller_;  // the game scene controller's object
    bool controller_seen_ = false;
    ObjRef tracked_;
    std::vector<Sample> history_;
    std::vector<float> grid_;  // scratch: the history on an even 1/80 s grid
    double period_ = 0;        // seconds; 0 while unknown
    int framesSincePeriod_ = 0;
    int knownKnives_ = 0;
    float lastForesight_ = 0;  // arrival angle on the rim (target frame) of the last throw
};

}  // namespace sw
