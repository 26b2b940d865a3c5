// Proves the authored content clearable (`--prove`): the smart bot plays every normal target
// template, every boss and every level of every challenge, each over several seeds, and a table
// of template, knives and clear rate comes out. The run fails (exit 1) when any of them was not
// cleared in a single seed.
//
// Each case drives the game scene's controller directly rather than through the screens: a fresh
// game scene whose controller, before its first step, gets the one template to play (its list of
// normal targets cut down to it; all three boss tiers set to the one boss with the debug start at
// stage 5; or the challenge level as the run's data). A case is cleared when the run has stuck
// every knife of its stages without a clash; a clash, or no clear within its time, fails it.
// Saves are kept in memory, so a proof never touches a player's profile.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/Bosses.h"
#include "platform/runtime/System.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Template.h"

namespace sw {

class Circle;
class GamePlayManager;
class ThrowBot;

struct ProofCase {
    enum class Kind { Target, Boss, Challenge };
    Kind kind = Kind::Target;
    std::string name;      // "Circles/Circle_07", "Boss Barrel", "Timber Trail 3"
    std::string path;      // the template (the boss template, the challenge's level)
    int challenge = -1;    // challenge id and level index
    int level = -1;
    int knives = 0;        // knives to stick over its stages
    int stages = 1;
    int cleared = 0;       // seeds cleared
    int played = 0;
    std::vector<std::string> failures;  // "seed 3: clash at 7 of 9 knives"
};

class ContentProver : public System {
public:
    // `seeds` seeds from `firstSeed` on; only cases whose name contains `only` (all when empty).
    ContentProver(uint64_t firstSeed, int seeds, std::string only);
    ~ContentProver() override;

    const char* name() const override { return "ContentProver"; }
    // Before the bot (-10) and the run report (-20): a case ends before either reads the frame.
    int order() const override { return -30; }
    void pollInput() override;

    bool done() const { return done_; }
    const std::vector<ProofCase>& cases() const { return cases_; }
    // The table (markdown): template, knives, clear rate; failures listed under it.
    std::string table() const;
    // Every case cleared in at least one of its seeds.
    bool allClearable() const;

private:
    void listCases(GamePlayManager& gpm);
    void configure(GamePlayManager& gpm);
    void startCase();
    void finishCase(bool cleared, const std::string& why);

    uint64_t firstSeed_;
    int seeds_;
    std::string only_;
    std::vector<ProofCase> cases_;
    // What each case plays: a target or a boss template (none for a challenge level).
    std::vector<TemplateRef<Circle>> templates_;
    bool listed_ = false;
    size_t case_ = 0;
    int seed_ = 0;         // index of the seed being played
    bool loading_ = false;
    ObjRef controller_;    // the game scene controller of the case being played
    double startedAt_ = 0;
    std::unique_ptr<ThrowBot> bot_;
    bool done_ = false;
};

// The modules "prove" and "prove-end" (`--prove`): the proof, then its table and exit code.
void addProveModules();

}  // namespace sw
