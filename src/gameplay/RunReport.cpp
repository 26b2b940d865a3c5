/*
 * Samples the run on each input poll, turns what it sees into the figures of a JSON report, and
 * can force a start stage or end the process at a given one. observe compares the present state
 * with the one remembered from the last sample, while counters kept elsewhere are read as
 * differences from a baseline. figures takes a fresh sample and adds the experience track and the
 * times. The module at the end owns the single reporter and writes its file at most once.
 */
#include "gameplay/RunReport.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "gameplay/GamePlayManager.h"
#include "platform/ads/DesktopAds.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/scene/Fields.h"
#include "profile/GameManager.h"
#include "progression/PowerUpConfigs.h"

namespace sw {

// The run-end counters are static and may already hold values, so a copy is kept here and
// subtracted later.
RunReport::RunReport(uint64_t seed, int startStage, int untilStage)
    : startStage_(startStage), untilStage_(untilStage), started_(std::chrono::steady_clock::now()),
      counts0_(GamePlayManager::runEndCounts) {
    figures_.seed = seed;
}

void RunReport::observe() {
    GamePlayManager* gpm = GamePlayManager::instance.get();
    if (!gpm) return;
    if (controller_.get() != gpm) {
        // A new game scene: its controller has not started yet (it starts in this frame's
        // first-frame steps), so the debug start still applies.
        controller_ = gpm;
        ++figures_.runs;
        defeated_ = gpm->bossDefeated.connect([this](int) { ++figures_.bossScreens; });
        if (level0_ < 0) startTrack();
        // Zero means no stage seen in this scene yet, which keeps the change to the new scene's
        // first stage from counting as a beaten boss.
        lastStage_ = 0;
        wasOver_ = false;
        watchedContinue_ = -1;
        if (startStage_ > 0) {
            gpm->isDebug = true;
            gpm->cLevel = startStage_;
        }
        return;
    }
    // Taken once and kept across restarts, so the figure covers all runs together.
    if (apples0_ < 0) apples0_ = GameManager::Apple();
    figures_.apples = GameManager::Apple() - apples0_;
    figures_.score = GameManager::score();

    const int stage = GameManager::Stage();
    // Must come before the update below, since it needs the previous stage's values: if stage 5
    // was a boss stage and 6 is seen now, one boss is counted.
    if (stage > lastStage_ && lastStage_ > 0 && lastWasBoss_) ++figures_.bossesBeaten;
    if (stage != lastStage_) {
        lastStage_ = stage;
        lastWasBoss_ = gpm->isBossStage();
    }
    figures_.stageReached = std::max(figures_.stageReached, stage);

    const bool over = GameManager::isGameOver;
    // Only the change to game over counts, so a screen that stays up for many frames is one clash.
    // A continue still being watched then stays uncleared.
    if (over && !wasOver_) {
        ++figures_.clashes;
        watchedContinue_ = -1;
    }
    wasOver_ = over;
    figures_.endedInClash = over;
    noteRunEnds(stage);
}

void RunReport::noteRunEnds(int stage) {
    const GamePlayManager::RunEndCounts& c = GamePlayManager::runEndCounts;
    // `seen` refers to the figure itself, so the loop both raises it and adds the missing records:
    // from 1 to 3 it adds two, and the last one is watched.
    auto note = [&](int& seen, int now, const char* kind) {
        for (; seen < now; ++seen) {
            figures_.continues.push_back({kind, stage, GameManager::score(), false});
            watchedContinue_ = int(figures_.continues.size()) - 1;
        }
    };
    note(figures_.continuesSecondChance, c.secondChances - counts0_.secondChances, "second chance");
    note(figures_.continuesExtra, c.extraContinues - counts0_.extraContinues, "extra continue");
    note(figures_.continuesVideo, c.videoContinues - counts0_.videoContinues, "video");
    figures_.offers = c.offers - counts0_.offers;
    figures_.gameOverScreens = c.gameOverScreens - counts0_.gameOverScreens;
    figures_.restarts = c.restarts - counts0_.restarts;
    if (const ads::DesktopAdService* service = ads::desktopService()) figures_.videosShown = service->videosShown();
    // A continue taken at stage 7 is cleared once stage 8 is seen. The record is found by index
    // because the vector may move its elements as it grows.
    if (watchedContinue_ >= 0 && stage > figures_.continues[size_t(watchedContinue_)].stage) {
        figures_.continues[size_t(watchedContinue_)].stageCleared = true;
        watchedContinue_ = -1;
    }
}

namespace {
// XP gathered over the whole track: every finished level's threshold plus the XP toward the next.
int trackXp(const PowerUpConfigs& p) {
    int sum = 0;
    // Level 2 with 30 XP gives 100 + 200 + 30 = 330. Comparing such totals stays correct across
    // level-ups, where expCurrent alone would not.
    for (int l = 0; l < p.level; ++l) sum += 100 * l + 100;
    return sum + p.expCurrent;
}
}  // namespace

void RunReport::startTrack() {
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    level0_ = p.level;
    xpTotal0_ = trackXp(p);
}

void RunReport::observeTrack() {
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    // If no game scene ever appeared, the baseline is taken now and the gains come out as 0.
    if (level0_ < 0) startTrack();
    figures_.xpLevel = p.level + 1;
    figures_.levelUps = p.level - level0_;
    figures_.xp = p.expCurrent;
    figures_.xpToNext = p.expTotal;
    figures_.xpEarned = trackXp(p) - xpTotal0_;
    // figures can be called repeatedly, so the list is rebuilt, not extended.
    figures_.powerUps.clear();
    for (const PowerUpConfig& c : p.configs)
        if (c.isUnlock) figures_.powerUps.push_back({c.name, p.GetValuePowerUp(c.type)});
}

void RunReport::pollInput() {
    observe();
    if (untilStage_ <= 0 || !controller_ || device::quitRequested()) return;
    // A stage reached with the run already over does not stop the process; a continue or a new run
    // may still do so.
    if (GameManager::Stage() >= untilStage_ && !GameManager::isGameOver) {
        log::info("Stage " + std::to_string(GameManager::Stage()) + " reached: the run stops");
        device::quit(0);
    }
}

RunFigures RunReport::figures() {
    observe();
    observeTrack();
    figures_.frames = Time::frameCount();
    figures_.gameTime = Time::time();
    figures_.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return figures_;
}

bool RunReport::write(const std::string& path) {
    const std::string text = toJsonText(figures());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point.
    out.close();
    if (!out) {
        log::error("Cannot write the run report to " + path);
        return false;
    }
    log::info("Run report written to " + path);
    return true;
}

namespace {
std::unique_ptr<RunReport> g_report;
std::string g_reportPath;
bool g_written = false;

bool writeOnce() {
    if (!g_report || g_reportPath.empty() || g_written) return true;
    // Set before writing, so a failed attempt is not repeated when the module shuts down.
    g_written = true;
    return g_report->write(g_reportPath);
}

const Module kRunReportModule{
    "runreport",
    910,
    [](const LaunchOptions& opt) {
        // A start or stop stage alone also needs the reporter; with an empty path it works but
        // writes no file.
        if (opt.report.empty() && opt.startStage <= 0 && opt.untilStage <= 0) return true;
        g_report = std::make_unique<RunReport>(opt.seed, opt.startStage, opt.untilStage);
        g_reportPath = opt.report;
        g_written = false;
        engine::addSystem(g_report.get());
        return true;
    },
    [] {
        if (!g_report) return;
        // A windowed run has no artefact step: its report is written here.
        writeOnce();
        // The engine was given a raw pointer, so the system is removed before the reporter is
        // destroyed.
        engine::removeSystem(g_report.get());
        g_report.reset();
    },
    [](const LaunchOptions&) { return writeOnce(); },
};
}  // namespace

void addRunReportModule() { modules::add(kRunReportModule); }

}  // namespace sw
