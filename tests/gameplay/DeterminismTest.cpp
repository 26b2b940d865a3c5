// Two headless runs with the same seed and the same bot end in the same scene.
#include <cmath>
#include <cstring>

#include "GameSceneFixture.h"
#include "gameplay/ThrowBot.h"

using namespace sw;

namespace {

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Every object's name, activity and pose (to a thousandth of a unit and a hundredth of a degree),
// and the run's score, stage and apples.
uint64_t sceneHash() {
    uint64_t h = 0xCBF29CE484222325ull;
    world().forEachObject([&](SceneObject& o) {
        h = fnv(h, o.name.data(), o.name.size());
        const bool on = o.activeSelf();
        h = fnv(h, &on, 1);
        const Vec3 p = o.position();
        const long long q[3] = {std::llround(p.x * 1000), std::llround(p.y * 1000), std::llround(o.rotation() * 100)};
        h = fnv(h, q, sizeof q);
    });
    const int run[3] = {GameManager::score(), GameManager::Stage(), GameManager::Apple()};
    return fnv(h, run, sizeof run);
}

struct Outcome {
    uint64_t hash;
    BotTally tally;
};

Outcome botRun(uint64_t seed, float seconds) {
    swtest::freshGame(seed);
    ThrowBot bot(ThrowBot::Kind::Smart, seed);
    engine::addSystem(&bot);
    EXPECT_TRUE(scenes::loadNow("GameScene"));
    swtest::GameScene::seconds(seconds);
    Outcome o{sceneHash(), bot.tally()};
    engine::removeSystem(&bot);
    engine::reset();
    return o;
}

TEST(Determinism, TwoSeededBotRunsEndInTheSameScene) {
    const Outcome a = botRun(7, 25);
    const Outcome b = botRun(7, 25);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.tally.knivesThrown, b.tally.knivesThrown);
    EXPECT_GT(a.tally.knivesThrown, 10) << "the bot played";
    EXPECT_GE(a.tally.stagesCleared, 1);
    const Outcome c = botRun(8, 25);
    EXPECT_NE(a.hash, c.hash) << "another seed, another run";
}

}  // namespace
