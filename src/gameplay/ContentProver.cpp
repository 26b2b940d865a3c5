/*
 * Plays each listed case with a bot and records whether it gets cleared. Calls of pollInput
 * advance one state machine: load the game scene, wait for its new controller, set that up for the
 * case and add a bot, then watch score, game over and time until finishCase counts the run.
 * finishCase moves to the next seed, then to the next case, and loads the scene again until no
 * case is left. ProofEnd waits for that, prints the table and quits with the result as exit code.
 */
#include "gameplay/ContentProver.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ThrowBot.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"
#include "progression/ChallengeConfigs.h"
#include "progression/GameData.h"
#include "progression/JoinGameHelper.h"

namespace sw {
namespace {
// Game seconds a case may take per stage (the bot watches a target's rhythm before it throws,
// and a boss stage begins with its intro), plus the start.
constexpr double kSecondsPerStage = 25.0;
// A case with 3 stages gets 5 + 25 x 3 = 80 game seconds.
constexpr double kStartSeconds = 5.0;

// A template without a Circle counts as 0 knives, and pollInput never reports a case with 0 knives
// as cleared.
int knivesOf(const TemplateRef<Circle>& t) {
    const Circle* c = t.get();
    return c ? c->totalKnife : 0;
}
}  // namespace

ContentProver::ContentProver(uint64_t firstSeed, int seeds, std::string only)
    : firstSeed_(firstSeed), seeds_(seeds < 1 ? 1 : seeds), only_(std::move(only)) {}

// The engine was given a plain pointer to the bot, so the bot is taken out before bot_ frees it.
ContentProver::~ContentProver() {
    if (bot_) engine::removeSystem(bot_.get());
}

void ContentProver::listCases(GamePlayManager& gpm) {
    // cases_ and templates_ grow together so that one index serves both; a challenge adds an empty
    // template to keep them level. The filter is a case-sensitive search for only_ anywhere in the
    // name.
    auto add = [&](ProofCase c, TemplateRef<Circle> t) {
        if (!only_.empty() && c.name.find(only_) == std::string::npos) return;
        cases_.push_back(std::move(c));
        templates_.push_back(std::move(t));
    };
    for (const TemplateRef<Circle>& t : gpm.circleTemplates)
        add({ProofCase::Kind::Target, t.path, t.path, -1, -1, knivesOf(t), 1, 0, 0, {}}, t);
    // A boss that appears in several tiers is listed once, with the template of the first tier
    // that has it.
    std::vector<std::string> seen;
    for (const auto* tier : {&gpm.BossTemplates, &gpm.BossRareTemplates, &gpm.BossLegendTemplates})
        for (const Bosses& b : *tier) {
            if (std::find(seen.begin(), seen.end(), b.Bossname) != seen.end()) continue;
            seen.push_back(b.Bossname);
            add({ProofCase::Kind::Boss, "Boss " + b.Bossname, b.BossTemplate.path, -1, -1, knivesOf(b.BossTemplate), 1, 0, 0, {}},
                b.BossTemplate);
        }
    for (ChallengeConfig& config : ChallengeConfigs::Instance().configs)
        for (size_t level = 0; level < config.challenges.size(); ++level) {
            // The stored level counts from 0, the name from 1. Knives and stages start at 0 and
            // are filled in below: stages of 5, 6 and 7 knives give 18 knives and 3 stages.
            ProofCase c{ProofCase::Kind::Challenge, config.name + " " + std::to_string(level + 1),
                        config.bossCircle.path, config.id, int(level), 0, 0, 0, 0, {}};
            for (const CircleData& stage : config.challenges[level].circles) c.knives += stage.totalKnife;
            c.stages = int(config.challenges[level].circles.size());
            add(std::move(c), {});
        }
}

void ContentProver::configure(GamePlayManager& gpm) {
    const ProofCase& c = cases_[case_];
    JoinGameHelper* join = JoinGameHelper::Instance();
    // The helper is shared between runs and may still hold the mode and data of a challenge, so
    // both are reset before the case sets its own.
    join->Mode = GameMode::Normal;
    join->GameData.reset();
    switch (c.kind) {
        case ProofCase::Kind::Target:
            gpm.circleTemplates = {templates_[case_]};
            break;
        case ProofCase::Kind::Boss: {
            // Drops the five characters of "Boss " that listCases put in front, which gives back
            // the plain boss name.
            const std::vector<Bosses> only{{c.name.substr(5), templates_[case_]}};
            // All three tiers get the same single entry, so whichever one is drawn from holds just
            // this boss.
            gpm.BossTemplates = gpm.BossRareTemplates = gpm.BossLegendTemplates = only;
            gpm.isDebug = true;
            gpm.cLevel = 5;
            break;
        }
        case ProofCase::Kind::Challenge: {
            ChallengeConfigs& all = ChallengeConfigs::Instance();
            ChallengeConfig* config = all.GetChallengeConfig(c.challenge);
            if (!config) break;
            config->current = c.level;
            all.challengeSelected = config;
            join->Mode = GameMode::Challenge;
            join->GameData = sw::GameData(*config);
            break;
        }
    }
}

void ContentProver::startCase() {
    rnd::seed(firstSeed_ + uint64_t(seed_));
    scenes::load("GameScene");
    loading_ = true;
}

void ContentProver::finishCase(bool cleared, const std::string& why) {
    ProofCase& c = cases_[case_];
    ++c.played;
    if (cleared) ++c.cleared;
    else c.failures.push_back("seed " + std::to_string(firstSeed_ + uint64_t(seed_)) + ": " + why);
    if (bot_) {
        engine::removeSystem(bot_.get());
        bot_.reset();
    }
    // The seed is the inner counter: with firstSeed_ = 10 and seeds_ = 3, a case plays seeds 10,
    // 11 and 12 before case_ moves on.
    if (++seed_ >= seeds_) {
        seed_ = 0;
        ++case_;
    }
    if (case_ >= cases_.size()) {
        done_ = true;
        return;
    }
    startCase();
}

void ContentProver::pollInput() {
    if (done_) return;
    // The first load happens before any case is known, because the target and boss lists are read
    // from the controller that the scene brings.
    if (!listed_ && !loading_) {
        startCase();
        return;
    }
    GamePlayManager* gpm = GamePlayManager::instance.get();
    // Until the new scene is up, instance may be empty or still name the previous run's
    // controller, which controller_ remembers. Both mean waiting.
    if (loading_) {
        // The new scene's controller, before its first step: the case takes it over.
        if (!gpm || gpm->gameObject() == controller_.get()) return;
        if (!listed_) {
            listed_ = true;
            // Must come before configure, which overwrites the controller's template lists with
            // the one template of the case.
            listCases(*gpm);
            if (cases_.empty()) {
                log::error("Nothing to prove" + (only_.empty() ? std::string() : " matches \"" + only_ + "\""));
                done_ = true;
                return;
            }
        }
        // The scene's own start drew from the random numbers: the case starts from its seed.
        rnd::seed(firstSeed_ + uint64_t(seed_));
        configure(*gpm);
        controller_ = gpm->gameObject();
        loading_ = false;
        startedAt_ = Time::time();
        bot_ = std::make_unique<ThrowBot>(ThrowBot::Kind::Smart, firstSeed_ + uint64_t(seed_));
        engine::addSystem(bot_.get());
        return;
    }
    const ProofCase& c = cases_[case_];
    if (!gpm || gpm->gameObject() != controller_.get()) {
        finishCase(false, "the game scene went away");
        return;
    }
    const int stuck = GameManager::score();
    // Game over is tested first, so a run that has both a clash and enough stuck knives counts as
    // failed.
    if (GameManager::isGameOver) {
        finishCase(false, "clash after " + std::to_string(stuck) + " of " + std::to_string(c.knives) + " knives");
    } else if (stuck >= c.knives && c.knives > 0) {
        finishCase(true, "");
    } else if (Time::time() - startedAt_ > kStartSeconds + kSecondsPerStage * c.stages) {
        finishCase(false, "not cleared in time (" + std::to_string(stuck) + " of " + std::to_string(c.knives) + " knives)");
    }
}

// One cleared seed is enough for a case: 1/5 passes, 0/5 fails. An empty list gives false, so a
// filter that matches nothing ends the run with exit code 1.
bool ContentProver::allClearable() const {
    for (const ProofCase& c : cases_)
        if (c.cleared == 0) return false;
    return !cases_.empty();
}

// Failed runs are listed below the table even for cases that other seeds cleared, so a case at 2/3
// still shows its one miss.
std::string ContentProver::table() const {
    std::string t = "| Template | Knives | Cleared |\n|---|---:|---:|\n";
    for (const ProofCase& c : cases_) {
        const char* kind = c.kind == ProofCase::Kind::Target ? "" : c.kind == ProofCase::Kind::Boss ? " (boss)" : " (challenge level)";
        char rate[64];
        std::snprintf(rate, sizeof rate, "%d/%d%s", c.cleared, c.played, c.cleared == 0 ? " **never**" : "");
        t += "| " + c.name + kind + " | " + std::to_string(c.knives) + " | " + rate + " |\n";
    }
    std::string misses;
    for (const ProofCase& c : cases_)
        for (const std::string& f : c.failures) misses += "- " + c.name + ", " + f + "\n";
    if (!misses.empty()) t += "\nRuns not cleared:\n\n" + misses;
    return t;
}

namespace {
std::unique_ptr<ContentProver> g_prover;
LaunchOptions g_options;

const Module kProveModule{
    "prove",
    905,
    [](const LaunchOptions& opt) {
        if (!opt.prove) return true;
        g_options = opt;
        // A proof plays on saves of its own.
        setPrefs(makeMemoryPrefs());
        g_prover = std::make_unique<ContentProver>(opt.seeded ? opt.seed : 1, opt.proveSeeds, opt.proveOnly);
        engine::addSystem(g_prover.get());
        return true;
    },
    [] {
        if (!g_prover) return;
        engine::removeSystem(g_prover.get());
        g_prover.reset();
    },
    [](const LaunchOptions&) { return true; },
};

// Prints the table once every case is played, and ends the run: 1 when a case was never cleared.
class ProofEnd final : public System {
public:
    const char* name() const override { return "ProofEnd"; }
    int order() const override { return -31; }
    void pollInput() override {
        if (!g_prover || !g_prover->done() || printed_) return;
        printed_ = true;
        std::string doc = "# Content proven clearable\n\n"
                          "The smart bot played every normal target template, every boss and every level of every "
                          "challenge, " + std::to_string(g_options.proveSeeds) + " seeds each (seeds from " +
                          std::to_string(g_options.seeded ? g_options.seed : 1) + " on). Knives: the knives to stick over "
                          "the case's stages; Cleared: the seeds in which the bot stuck them all without a clash.\n"
                          "Regenerate with `spinwood --headless --prove --seeds " + std::to_string(g_options.proveSeeds) +
                          " > docs/clearability.md`.\n\n" + g_prover->table();
        std::fwrite(doc.data(), 1, doc.size(), stdout);
        // Pushes the buffered table out before the exit is requested.
        std::fflush(stdout);
        device::quit(g_prover->allClearable() ? 0 : 1);
    }

private:
    bool printed_ = false;
};
ProofEnd g_end;
const Module kProofEnd{"prove-end", 906,
                       [](const LaunchOptions& opt) {
                           if (opt.prove) engine::addSystem(&g_end);
                           return true;
                       },
                       [] { engine::removeSystem(&g_end); }, {}};
}  // namespace

void addProveModules() {
    modules::add(kProveModule);
    modules::add(kProofEnd);
}

}  // namespace sw
