// Watches a run for the command line: the debug start stage, the stop at a stage, and the figures
// of the end-of-run report (--start-stage, --until-stage, --report).
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/GamePlayManager.h"
#include "platform/core/Signal.h"
#include "platform/runtime/System.h"
#include "platform/scene/Component.h"

namespace sw {


// One continue of a run: how it came, where, and whether that stage was cleared afterwards.
struct ContinueRecord {
    std::string kind;  // "second chance", "extra continue" or "video"
    int stage = 0;
    int score = 0;
    bool stageCleared = false;

    template <class F>
    static void fields(F& f) {
        f.add("kind", &ContinueRecord::kind)
            .add("stage", &ContinueRecord::stage)
            .add("score", &ContinueRecord::score)
            .add("stageCleared", &ContinueRecord::stageCleared);
    }
};

// A power-up reached on the experience track, with its value now.
struct PowerUpFigure {
    std::string name;
    int value = 0;

    template <class F>
    static void fields(F& f) {
        f.add("name", &PowerUpFigure::name).add("value", &PowerUpFigure::value);
    }
};

// The figures of a run, written as JSON in this order.
struct RunFigures {
    uint64_t seed = 0;
    int64_t frames = 0;
    double gameTime = 0;   // seconds of game time
    double wallTime = 0;   // seconds on the wall clock since the run started
    int stageReached = 0;  // the highest Stage seen
    int score = 0;         // Score at the end of the run
    int apples = 0;        // apples won in the run
    int bossesBeaten = 0;
    int clashes = 0;       // runs ended by a knife hitting a knife
    int runs = 0;          // game scenes started (a restart is a new one)
    bool endedInClash = false;
    int bossScreens = 0;   // boss-defeated screens shown
    int xpLevel = 0;       // the experience level as the XP bar shows it (from 1)
    int levelUps = 0;      // levels gained in the run
    int xp = 0;            // XP toward the next level
    int xpToNext = 0;      // XP the next level needs
    int xpEarned = 0;      // XP awarded in the run
    std::vector<PowerUpFigure> powerUps;  // the unlocked power-ups, in track order
    // Continues used, by kind; continue offers shown; rewarded videos shown by the ads service.
    int continuesSecondChance = 0;
    int continuesExtra = 0;
    int continuesVideo = 0;
    int offers = 0;
    int videosShown = 0;
    int gameOverScreens = 0;  // game-over screens seen
    int restarts = 0;         // restart presses
    std::vector<ContinueRecord> continues;

    template <class F>
    static void fields(F& f) {
        f.add("seed", &RunFigures::seed)
            .add("frames", &RunFigures::frames)
            .add("gameTime", &RunFigures::gameTime)
            .add("wallTime", &RunFigures::wallTime)
            .add("stageReached", &RunFigures::stageReached)
            .add("score", &RunFigures::score)
            .add("apples", &RunFigures::apples)
            .add("bossesBeaten", &RunFigures::bossesBeaten)
            .add("clashes", &RunFigures::clashes)
            .add("runs", &RunFigures::runs)
            .add("endedInClash", &RunFigures::endedInClash)
            .add("bossScreens", &RunFigures::bossScreens)
            .add("xpLevel", &RunFigures::xpLevel)
            .add("levelUps", &RunFigures::levelUps)
            .add("xp", &RunFigures::xp)
            .add("xpToNext", &RunFigures::xpToNext)
            .add("xpEarned", &RunFigures::xpEarned)
            .add("powerUps", &RunFigures::powerUps)
            .add("continuesSecondChance", &RunFigures::continuesSecondChance)
            .add("continuesExtra", &RunFigures::continuesExtra)
            .add("continuesVideo", &RunFigures::continuesVideo)
            .add("offers", &RunFigures::offers)
            .add("videosShown", &RunFigures::videosShown)
            .add("gameOverScreens", &RunFigures::gameOverScreens)
            .add("restarts", &RunFigures::restarts)
            .add("continues", &RunFigures::continues);
    }
};

class RunReport : public System {
public:
    // `startStage`, `untilStage`: 0 for none.
    RunReport(uint64_t seed, int startStage, int untilStage);

    const char* name() const override { return "RunReport"; }
    // Before the bot (-10) and the input system: the stage is read as the last frame left it.
    // The stop at a stage lets this one last frame run, so the bot sees the stage too.
    int order() const override { return -20; }
    void pollInput() override;

    // The figures as of now.
    RunFigures figures();
    // The figures as JSON text; false (and a logged line) when the file cannot be written.
    bool write(const std::string& path);

private:
    void observe();
    // The experience track: where it stood at the first game scene, and where it is now.
    void startTrack();
    void observeTrack();
    // Continues, offers, game-over screens, restarts and videos since the report began.
    void noteRunEnds(int stage);

    int startStage_;
    int untilStage_;
    RunFigures figures_;
    std::chrono::steady_clock::time_point started_;
    GamePlayManager::RunEndCounts counts0_;
    // The controller the debug start was given to; a restart brings a new one.
    Ref<GamePlayManager> controller_;
    int apples0_ = -1;
    // The track when the first controller was seen: levels and XP gained are counted from it.
    int level0_ = -1;
    int xpTotal0_ = 0;
    Signal<int>::Connection defeated_;
    int lastStage_ = 0;
    bool lastWasBoss_ = false;
    bool wasOver_ = false;
    // The continue whose stage is watched for being cleared; -1 for none.
    int watchedContinue_ = -1;
};

// The module "runreport" (`--report`, `--start-stage`, `--until-stage`).
void addRunReportModule();

}  // namespace sw
