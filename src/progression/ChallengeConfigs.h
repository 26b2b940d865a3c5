// The challenge catalogue ("Configs/ChallengeConfigs") with every challenge's progress, which
// survives between runs as the document "CHALLENGES".
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Fields.h"
#include "progression/ChallengeConfig.h"
#include "progression/ChallengeDatas.h"

namespace sw {

struct ChallengeConfigs {
    // The challenge being played, set by JoinChallenge; points into configs; not stored.
    ChallengeConfig* challengeSelected = nullptr;
    // The catalogue; configs[i].id is i.
    std::vector<ChallengeConfig> configs;

    static std::unique_ptr<ChallengeConfigs> _instance;
    // The document as last read or written; none before the first of these in this run.
    static std::optional<ChallengeDatas> challengeDatas;

    // The catalogue, loaded with its document on first use. Empty (and an error line) when the
    // asset is missing or broken; the document is then left untouched.
    static ChallengeConfigs& Instance();
    // Copies the stored progress into the catalogue; a document that does not parse gives the
    // first-run state (the authored progress).
    static void LoadChallenges();
    // Copies the catalogue's progress into the document and stores it; stored elements past the
    // catalogue are kept as they are.
    static void SaveChallenges();

    // The first entry whose id matches, or null.
    ChallengeConfig* GetChallengeConfig(int id);
    // Selects challenge `id`, starts its next level in the game scene and hides the list screens.
    void JoinChallenge(int id);
    // Switches off every open challenge list screen, loaded ("ChallengeDialog(Clone)") or placed ("ChallengeDialog").
    void OnHideChallengeDialog();
    // Deletes "CHALLENGES" from the store; the catalogue in memory keeps its progress.
    void Clear();

    // Forgets the catalogue and the document read, so that the next Instance loads both again.
    static void Unload();

    template <class F>
    static void fields(F& f) {
        f.add("configs", &ChallengeConfigs::configs);
    }

private:
    void restoreFirstRun();

    static bool assetLoaded_;
    // The authored (id, current) of every challenge: the first-run state.
    static std::vector<ChallengeData> authoredProgress_;
};

}  // namespace sw
