// The authored power-up track and challenges, and the asset checks that guard them.
#include <gtest/gtest.h>

#include <set>

#include "../collection/TempAssets.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "progression/ChallengeConfigs.h"
#include "progression/ChallengeConfigsCheck.h"
#include "progression/PowerUpConfigs.h"
#include "progression/PowerUpConfigsCheck.h"

using namespace sw;

namespace {
// The list is taken by reference on purpose. Callers run the check and pass its error list in the
// same call, where argument order is unspecified; a copy could be taken before the check has
// filled it.
void expectClean(bool ok, const std::vector<std::string>& errors) {
    EXPECT_TRUE(ok);
    for (auto& e : errors) ADD_FAILURE() << e;
}

// Runs `check` on each document (written to its own path) and expects a problem naming `expect`.
template <class Check>
void expectProblems(swtest::TempAssets& temp, const std::string& base, Check check,
                    const std::vector<std::pair<std::string, std::string>>& cases) {
    // Each document gets its own path, the base followed by 0, 1, 2 and so on, so no case reads
    // the text of another. Expected messages may contain that number.
    int n = 0;
    for (auto& [text, expect] : cases) {
        std::string path = base + std::to_string(n++);
        temp.write(path, text);
        std::vector<std::string> errors;
        EXPECT_FALSE(check(path, errors)) << text;
        bool found = false;
        // One matching error is enough. A document may cause further problems, so a case doesn't
        // prove that its error is the only one.
        for (auto& e : errors) found = found || e.find(expect) != std::string::npos;
        EXPECT_TRUE(found) << expect << " in " << (errors.empty() ? "no error" : errors.front());
    }
}
}  // namespace

TEST(AuthoredProgression, TheTrackHasTheSixPowerUpsAndStartsAtZero) {
    log::setQuiet(true);
    std::vector<std::string> errors;
    // The asset check reads the document by path and does not need the singleton, so it can run
    // before the store is replaced and the track reloaded.
    expectClean(checkPowerUpConfigs("Configs/PowerUpConfigs", errors), errors);

    setPrefs(makeMemoryPrefs());
    // The store is replaced first and the old instance dropped second, so Instance() below finds
    // no saved track and writes the starting state compared further down.
    PowerUpConfigs::Unload();
    PowerUpConfigs& p = PowerUpConfigs::Instance();
    std::set<PowerUpType> types;
    for (auto& c : p.configs) {
        types.insert(c.type);
        EXPECT_FALSE(c.isUnlock) << c.name << ": everything is earned on the track";
        EXPECT_FALSE(c.description.empty()) << c.name;
    }
    // The set drops duplicates, so a size of six means six different kinds; a repeated type would
    // leave it smaller.
    EXPECT_EQ(types.size(), 6u);
    EXPECT_EQ(prefs().getString("POWERUP"), R"({"current":0,"level":0,"expCurrent":0,"expOld":0,"datas":[]})");
    // A video pays apples before its power-up is reached; the others start at nothing.
    EXPECT_GT(p.GetValuePowerUp(PowerUpType::VIDEO_APPLE), 0);
    // SECOND_CHANCE stands for the kinds that are worth nothing until reached, in contrast to the
    // video's apples above.
    EXPECT_EQ(p.GetValuePowerUp(PowerUpType::SECOND_CHANCE), 0);
    // The last entry keeps growing once the pointer stays on it.
    EXPECT_GT(p.configs.back().stepValue, 0);
    PowerUpConfigs::Unload();
}

TEST(ProgressionChecks, NameEveryProblem) {
    log::setQuiet(true);
    swtest::TempAssets temp;
    // Each document carries one intended mistake next to the message it must cause. NONE and GIFT
    // fail differently: NONE is a known type that the track refuses, while GIFT is no type name at
    // all and is reported as an unknown value.
    expectProblems(temp, "Configs/PowerUps", checkPowerUpConfigs,
                   {{R"({"configs": []})", "needs at least one power-up"},
                    {R"({"current": 2, "configs": [{"type": "DOUBLE_XP", "name": "x", "value": 5}]})", "current: not a position"},
                    {R"({"configs": [{"type": "DOUBLE_XP", "name": "a", "value": 5}, {"type": "DOUBLE_XP", "name": "b", "value": 5}]})", "configs[0] has the same type"},
                    {R"({"configs": [{"type": "NONE", "name": "a", "value": 5}]})", "not one of the six"},
                    {R"({"configs": [{"type": "GIFT_APPLE", "value": 5}]})", ".name: empty"},
                    {R"({"configs": [{"type": "GIFT_APPLE", "name": "g", "value": -5}]})", "must not be negative"},
                    {R"({"configs": [{"type": "GIFT_APPLE", "name": "g"}]})", "would change nothing"},
                    {R"({"configs": [{"type": "GIFT_APPLE", "name": "g", "value": 5}]})", ".icon"},
                    {R"({"configs": [{"type": "GIFT", "name": "g", "value": 5}]})", "unknown value \"GIFT\""}});

    // The challenge check also reads the shop's CHALL knives and the circle assets, so both are
    // written before any challenge document is checked. The names here must match those used in
    // the documents below.
    temp.write("Configs/ShopConfig", R"({"shopDatas": [{"type": "CHALL", "configs": [{"name": "Timber Trail"}]}]})");
    temp.write("Circles/Ring", R"({"name": "Ring"})");
    const char* good = R"("circle": "Circles/Ring", "bossCircle": "Circles/Ring")";
    // Wraps a body in a single challenge whose id, name and circles are valid, so that a case
    // differs only in its levels.
    auto doc = [&](const std::string& body) { return R"({"configs": [{"id": 0, "name": "Timber Trail", )" + std::string(good) + ", " + body + "}]}"; };
    // A smallest valid stage: some knives, one rotation step with a time above 0, and one level
    // entry left at its defaults.
    std::string stage = R"({"totalKnife": 5, "RandomRotation": [{"time": 1, "z": 90}], "RandomLevels": [{}]})";
    std::string fine = doc(R"("challenges": [{"exp": 10, "circles": [)" + stage + "]}]");
    // Both start as copies of the valid document and get one field changed, so the expected
    // problem can come only from that field.
    std::string offId = fine, noKnife = fine;
    // The 7 is the length of the text "id": 0 being replaced, and the 12 below is the length of
    // Timber Trail. They must follow if the searched text changes.
    offId.replace(offId.find(R"("id": 0)"), 7, R"("id": 3)");
    noKnife.replace(noKnife.find("Timber Trail"), 12, "Storm Rim");
    // The expected texts include field paths where position matters: in the two-step rotation the
    // message must name RandomRotation[1], the second step, and not just the field.
    expectProblems(temp, "Configs/Challenges", checkChallengeConfigs, {
        {R"({"configs": []})", "no challenges"},
        {offId, ".id: must equal its position 0"},
        {noKnife, "no CHALL knife of Configs/ShopConfig is named \"Storm Rim\""},
        {doc(R"("challenges": [])"), "needs at least one level"},
        {doc(R"("challenges": [{"exp": 10, "circles": []}])"), "needs at least one stage"},
        {doc(R"("challenges": [{"exp": -1, "circles": [)" + stage + "]}]"), ".exp: must not be negative"},
        {doc(R"("challenges": [{"circles": [{"totalKnife": 0, "RandomRotation": [{"time": 1, "z": 90}], "RandomLevels": [{}]}]}])"), "totalKnife"},
        {doc(R"("challenges": [{"circles": [{"totalKnife": 4, "RandomRotation": [{"time": 0, "z": 90}], "RandomLevels": [{}]}]}])"), "time: must be above 0"},
        {doc(R"("challenges": [{"circles": [{"totalKnife": 4, "RandomRotation": [{"time": 1, "z": 90}, {"time": 1, "z": -240}], "RandomLevels": [{}]}]}])"), "RandomRotation[1].z: -240 degrees"},
        {doc(R"("challenges": [{"circles": [{"totalKnife": 4, "RandomRotation": [], "RandomLevels": [{}]}]}])"), "at least one rotation step"},
        {doc(R"("challenges": [{"circles": [{"totalKnife": 4, "RandomRotation": [{"time": 1, "z": 9}], "RandomLevels": [{"applePosibility": 2}]}]}])"), "applePosibility: expected 0..1"},
        {R"({"configs": [{"id": 0, "name": "Timber Trail", "circle": "Circles/Nope"}]})", "Circles/Nope"},
    });
    // The unchanged document has to pass, which shows that the failures above came from their
    // edits and not from the shared parts.
    temp.write("Configs/ChallengesFine", fine);
    std::vector<std::string> errors;
    expectClean(checkChallengeConfigs("Configs/ChallengesFine", errors), errors);

    // A CHALL knife of the collection that no challenge unlocks.
    temp.write("Configs/ShopConfig", R"({"shopDatas": [{"type": "CHALL", "configs": [{"name": "Timber Trail"}, {"name": "Storm Rim"}]}]})");
    // The document that passed a moment ago now fails, because only the shop has gained a knife.
    // The match is therefore checked both ways: a challenge needs its knife, and a knife needs its
    // challenge. The 0 in the expected path is the counter expectProblems appends to its first
    // case.
    expectProblems(temp, "Configs/ChallengesKnife", checkChallengeConfigs,
                   {{fine, "Configs/ShopConfig: shopDatas[0].configs[1].name: no challenge of Configs/ChallengesKnife0 is named \"Storm Rim\""}});
}
