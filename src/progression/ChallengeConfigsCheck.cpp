// `--validate-assets` for "Configs/ChallengeConfigs": ids, levels, targets and the reward knives.
#include "progression/ChallengeConfigsCheck.h"

#include <optional>
#include <set>

#include "collection/ShopConfig.h"
#include "profile/SavedDocument.h"
#include "platform/core/Assets.h"
#include "platform/runtime/AssetCheck.h"
#include "progression/ChallengeConfigs.h"

namespace sw {
namespace {

// Appends a message for each broken rule and carries on, so one run lists a stage's problems
// together. Each message starts with the field's full place, such as
// "configs[2].challenges[0].circles[1].totalKnife" after the asset path.
void checkCircle(const CircleData& c, const std::string& at, std::vector<std::string>& errors) {
    if (c.totalKnife < 1) errors.push_back(at + ".totalKnife: a stage needs at least one knife to throw");
    if (c.RandomRotation.empty()) errors.push_back(at + ".RandomRotation: a target needs at least one rotation step");
    checkRotationSteps(c.RandomRotation, at + ".RandomRotation", errors);
    if (c.RandomLevels.empty()) errors.push_back(at + ".RandomLevels: a target needs at least one layout");
    for (size_t l = 0; l < c.RandomLevels.size(); ++l) {
        const LevelVariation& v = c.RandomLevels[l];
        if (v.applePosibility < 0 || v.applePosibility > 1)
            errors.push_back(at + ".RandomLevels[" + std::to_string(l) + "].applePosibility: expected 0..1");
    }
}

constexpr const char* kShop = "Configs/ShopConfig";

// The collection's knife catalogue, when it reads (its own check reports it otherwise).
std::optional<ShopConfig> shopCatalogue() {
    std::string err;
    ShopConfig shop;
    if (!saved::readAsset(kShop, shop, err)) return std::nullopt;
    return shop;
}

// The CHALL knives of the collection, by name: clearing a challenge level unlocks its namesake.
std::set<std::string> challengeKnives(const std::optional<ShopConfig>& shop) {
    // Names from the CHALL pages go into one set, so a name on two pages counts once and the later
    // lookups do not depend on page order.
    std::set<std::string> names;
    if (shop)
        for (const ShopData& page : shop->shopDatas)
            if (page.type == ShopType::CHALL)
                for (const ShopItemConfig& k : page.configs) names.insert(k.name);
    return names;
}

// Every named CHALL knife of the collection is unlocked by a challenge of that name.
void checkKnivesNameChallenges(const std::optional<ShopConfig>& shop, const std::string& path,
                               const std::set<std::string>& challenges, std::vector<std::string>& errors) {
    if (!shop) return;
    for (size_t i = 0; i < shop->shopDatas.size(); ++i) {
        const ShopData& page = shop->shopDatas[i];
        if (page.type != ShopType::CHALL) continue;
        for (size_t p = 0; p < page.configs.size(); ++p) {
            const std::string& name = page.configs[p].name;
            if (!name.empty() && !challenges.count(name))
                errors.push_back(std::string(kShop) + ": shopDatas[" + std::to_string(i) + "].configs[" +
                                 std::to_string(p) + "].name: no challenge of " + path + " is named \"" + name + "\"");
        }
    }
}

}  // namespace

// Works on a fresh record read from the asset rather than on ChallengeConfigs::Instance(), which
// would also load or store the player's progress. After a successful read the checks run to the
// end, so several problems can be reported at once.
bool checkChallengeConfigs(const std::string& path, std::vector<std::string>& errors) {
    // The list may already hold earlier messages, so the result compares sizes: 3 before and 3
    // after gives true, 4 after gives false.
    size_t before = errors.size();
    std::string err;
    ChallengeConfigs cfg;
    if (!saved::readAsset(path, cfg, err)) {
        errors.push_back(err);
        return false;
    }
    if (cfg.configs.empty()) errors.push_back(path + ": configs: no challenges");
    const std::optional<ShopConfig> shop = shopCatalogue();
    std::set<std::string> knives = challengeKnives(shop), names;
    for (size_t i = 0; i < cfg.configs.size(); ++i) {
        const ChallengeConfig& c = cfg.configs[i];
        std::string at = path + ": configs[" + std::to_string(i) + "]";
        // JoinChallenge indexes configs by id, while GetChallengeConfig searches for a matching
        // id. Were the entry at position 2 given id 3, the first would select configs[3] and the
        // second return configs[2]. Saved progress is matched by position too.
        if (c.id != int(i)) errors.push_back(at + ".id: must equal its position " + std::to_string(i));
        // The order of this chain matters: an empty name never enters names, insert reports a
        // duplicate through a false second, and only the first holder of a name is looked up among
        // the knives.
        if (c.name.empty())
            errors.push_back(at + ".name: empty");
        else if (!names.insert(c.name).second)
            errors.push_back(at + ".name: \"" + c.name + "\" names two challenges");
        else if (!knives.count(c.name))
            errors.push_back(at + ".name: no CHALL knife of Configs/ShopConfig is named \"" + c.name + "\"");
        // A negative count would misnumber the next level: -1 makes GetNoStage return "CHALLENGE
        // 0".
        if (c.current < 0) errors.push_back(at + ".current: must not be negative");
        if (!c.circle) errors.push_back(at + ".circle: the challenge needs its target template");
        if (!c.bossCircle) errors.push_back(at + ".bossCircle: the challenge needs its boss target template");
        // Without levels, levelInPlay returns null.
        if (c.challenges.empty()) errors.push_back(at + ".challenges: a challenge needs at least one level");
        for (size_t l = 0; l < c.challenges.size(); ++l) {
            const Challenge& level = c.challenges[l];
            std::string lat = at + ".challenges[" + std::to_string(l) + "]";
            if (level.exp < 0) errors.push_back(lat + ".exp: must not be negative");
            if (level.circles.empty()) errors.push_back(lat + ".circles: a level needs at least one stage");
            for (size_t s = 0; s < level.circles.size(); ++s)
                checkCircle(level.circles[s], lat + ".circles[" + std::to_string(s) + "]", errors);
        }
    }
    // Has to follow the loop, which fills names; run earlier, it would report every named CHALL
    // knife as having no challenge.
    checkKnivesNameChallenges(shop, path, names, errors);
    return errors.size() == before;
}

}  // namespace sw
