// The smart bot plays on when frames come unevenly, as in a window: each rotation step of the
// target then starts up to a frame late, so its rhythm never repeats exactly.
#include <cstdint>
#include <string>

#include "GameSceneFixture.h"
#include "gameplay/ThrowBot.h"
#include "platform/ui/EventSystem.h"

using namespace sw;

namespace {

struct Frames {
    const char* name;
    float shortest;  // seconds
    float longest;
};

// Frame times drawn evenly between the pattern's bounds, from a fixed sequence of our own.
struct FrameClock {
    uint64_t state;
    float next(const Frames& f) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const float u = float(state >> 40) / float(1ull << 24);
        return f.shortest + (f.longest - f.shortest) * u;
    }
};

struct Played {
    BotTally tally;
    std::string summary;
};

Played playUneven(const Frames& f, uint64_t seed, double seconds) {
    swtest::freshGame(seed);
    ui::install();  // the bot answers the run's screens with taps
    ThrowBot bot(ThrowBot::Kind::Smart, seed);
    engine::addSystem(&bot);
    EXPECT_TRUE(scenes::loadNow("GameScene"));
    FrameClock clock{seed};
    for (double t = 0; t < seconds;) {
        const float dt = clock.next(f);
        engine::frame(dt);
        t += dt;
    }
    Played played{bot.tally(), bot.summary()};
    engine::removeSystem(&bot);
    engine::reset();
    return played;
}

TEST(ThrowBotUnevenFrames, ThrowsThroughStagesWhateverTheFramesDo) {
    const Frames patterns[] = {
        {"a 60 Hz window, frames up to 10 ms late", 1.0f / 60, 1.0f / 60 + 0.010f},
        {"software drawing, 24 to 40 ms a frame", 0.024f, 0.040f},
        {"anything from 5 to 45 ms", 0.005f, 0.045f},
    };
    for (const Frames& f : patterns) {
        SCOPED_TRACE(f.name);
        const Played p = playUneven(f, 3, 120);
        const BotTally& t = p.tally;
        SCOPED_TRACE(p.summary);
        // Even play throws about a knife a second and clears a stage in ten or so.
        EXPECT_GE(t.knivesThrown, 60);
        EXPECT_GE(t.stagesCleared, 5);
        EXPECT_LE(t.clashes, 2) << "it throws when it judges the throw safe, not blindly";
    }
}

TEST(ThrowBotUnevenFrames, AnUnevenRunRepeatsUnderItsSeed) {
    const Frames f{"30 to 40 ms", 0.030f, 0.040f};
    const BotTally a = playUneven(f, 5, 40).tally;
    const BotTally b = playUneven(f, 5, 40).tally;
    EXPECT_GT(a.knivesThrown, 10);
    EXPECT_EQ(a.knivesThrown, b.knivesThrown);
    EXPECT_EQ(a.stagesCleared, b.stagesCleared);
    EXPECT_EQ(a.aimErrorSum, b.aimErrorSum);
}

}  // namespace
