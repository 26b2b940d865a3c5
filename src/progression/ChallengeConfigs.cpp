#include "progression/ChallengeConfigs.h"

#include "profile/SavedDocument.h"
#include "progression/ChallengeDialog.h"
#include "progression/JoinGameHelper.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"

namespace sw {
namespace {
const char* const kAsset = "Configs/ChallengeConfigs";
const char* const kKey = "CHALLENGES";

// The list screen's hide step: ChallengeDialog switches its object off at once. An object
// without the list on it is switched off the same way.
void hideListScreen(SceneObject& screen) {
    if (ChallengeDialog* dialog = screen.getComponent<ChallengeDialog>())
        dialog->OnHideDialog();
    else
        screen.setActive(false);
}
}  // namespace

std::unique_ptr<ChallengeConfigs> ChallengeConfigs::_instance;
std::optional<ChallengeDatas> ChallengeConfigs::challengeDatas;
bool ChallengeConfigs::assetLoaded_ = false;
std::vector<ChallengeData> ChallengeConfigs::authoredProgress_;

ChallengeConfigs& ChallengeConfigs::Instance() {
    if (_instance) return *_instance;
    _instance = std::make_unique<ChallengeConfigs>();
    assetLoaded_ = saved::loadAsset(kAsset, *_instance);
    authoredProgress_.clear();
    for (const auto& c : _instance->configs) authoredProgress_.emplace_back(c);
    if (prefs().hasKey(kKey))
        LoadChallenges();
    else
        SaveChallenges();
    return *_instance;
}

void ChallengeConfigs::LoadChallenges() {
    ChallengeConfigs& cfg = Instance();
    ChallengeDatas doc;
    if (!saved::readDocument(kKey, doc)) {
        cfg.restoreFirstRun();
        return;
    }
    challengeDatas = doc;
    std::string odd;
    for (size_t i = 0; i < cfg.configs.size() && i < doc.datas.size(); ++i) {
        ChallengeConfig& c = cfg.configs[i];
        const ChallengeData& d = doc.datas[i];
        // The element belongs to position i; an id that differs would break the lookups by id.
        if (d.id != c.id) odd += " element " + std::to_string(i) + " has id " + std::to_string(d.id) + ";";
        if (d.current < 0) odd += " element " + std::to_string(i) + " has current " + std::to_string(d.current) + ";";
        c.current = d.current < 0 ? 0 : d.current;
    }
    if (!odd.empty())
        log::warning(std::string("\"") + kKey + "\" does not fit the challenges, kept the catalogue's ids and no progress below 0:" + odd);
}

void ChallengeConfigs::SaveChallenges() {
    ChallengeConfigs& cfg = Instance();
    if (!challengeDatas) challengeDatas = ChallengeDatas(int(cfg.configs.size()));
    auto& datas = challengeDatas->datas;
    for (size_t i = 0; i < cfg.configs.size(); ++i) {
        if (i < datas.size())
            datas[i] = ChallengeData(cfg.configs[i]);
        else
            datas.emplace_back(cfg.configs[i]);
    }
    // Without its catalogue the game must not overwrite the player's progress.
    if (!assetLoaded_) return;
    saved::writeDocument(kKey, *challengeDatas);
}

ChallengeConfig* ChallengeConfigs::GetChallengeConfig(int id) {
    for (auto& c : configs)
        if (c.id == id) return &c;
    return nullptr;
}

void ChallengeConfigs::JoinChallenge(int id) {
    if (id >= 0 && size_t(id) < configs.size()) challengeSelected = &configs[size_t(id)];
    // Builds the level data from the entry whose id matches and loads "GameScene"; nothing for an unknown id.
    JoinGameHelper::Instance()->JoinChallenge(id);
    OnHideChallengeDialog();
}

void ChallengeConfigs::OnHideChallengeDialog() {
    for (const char* name : {"ChallengeDialog(Clone)", "ChallengeDialog"})
        if (SceneObject* dialog = world().find(name)) hideListScreen(*dialog);
}

void ChallengeConfigs::Clear() { prefs().deleteKey(kKey); }

void ChallengeConfigs::Unload() {
    _instance.reset();
    challengeDatas.reset();
    assetLoaded_ = false;
    authoredProgress_.clear();
}

void ChallengeConfigs::restoreFirstRun() {
    for (size_t i = 0; i < configs.size() && i < authoredProgress_.size(); ++i) {
        configs[i].id = authoredProgress_[i].id;
        configs[i].current = authoredProgress_[i].current;
    }
    challengeDatas.reset();
    SaveChallenges();
}

}  // namespace sw
