// Authored particle emitters: bursts, lifetime, removal when finished, looping, bad data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// Fixture that gives a test its own directory of emitter files and points the asset root at it.
// The engine is reset before and after, so no objects carry over between tests. Tests start an
// emitter with effect(), advance time with run(), then look at particle counts or at whether the
// object still exists.
struct Particles : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        engine::reset();
        // The process id keeps test processes running at the same time from overwriting or
        // deleting one another's files.
        dir = std::filesystem::temp_directory_path() / ("sw_particles_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Particles");
        put("Particles/Burst", R"({"duration": 0.1, "bursts": [{"time": 0, "count": 12}], "lifetime": [0.5, 0.5],
            "speed": [1, 2], "gravity": 10, "startSize": [0.2, 0.4],
            "colorOverLife": [{"t": 0, "color": "#ffffffff"}, {"t": 1, "color": "#ffffff00"}]})");
        // The later burst is listed first on purpose: tests below expect bursts in time order
        // whatever the order in the file.
        put("Particles/Late", R"({"duration": 1, "bursts": [{"time": 0.5, "count": 3}, {"time": 0, "count": 2}], "lifetime": [2, 2]})");
        put("Particles/Stream", R"({"duration": 1, "looping": true, "rate": 40, "lifetime": [0.3, 0.3], "maxParticles": 100})");
        // A string stands where the other emitters have a pair of numbers, so the file is present
        // but can't be used.
        put("Particles/Broken", R"({"lifetime": "long"})");
        assets::setRoot(dir);
    }
    // The root goes back to the real assets before the directory is deleted, so later tests don't
    // look in a removed folder.
    void TearDown() override {
        engine::reset();
        assets::setRoot(SPINWOOD_ASSET_DIR);
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    void put(const std::string& p, const std::string& t) { std::ofstream(dir / (p + ".json")) << t; }
    // The fields are set before play(), which reads the emitter they name. Callers that outlive
    // the object keep the result in a Ref, which tests false once it is gone.
    ParticleSystem* effect(const std::string& emitter, bool remove = true, Vec3 at = {}) {
        SceneObject* o = world().create("Fx");
        o->setPosition(at);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->emitter = emitter;
        ps->removeWhenFinished = remove;
        ps->play();
        return ps;
    }
    // Advances in whole frames of 1/80 s, so 0.3 s is about 24 frames; float rounding can add one.
    static void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.0125f) engine::frame(0.0125f);
    }
};

TEST_F(Particles, ABurstLivesItsLifetimeThenTheObjectGoes) {
    Ref<ParticleSystem> ps = effect("Particles/Burst", true, {3, 4, 0});
    engine::frame(0.0125f);
    engine::frame(0.0125f);
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->particleCount(), 12);
    // Two frames at a top speed of 2 cover about 0.05, well under the limit.
    for (auto& p : ps->particles()) EXPECT_LT((p.pos - Vec2{3, 4}).length(), 0.1f);
    run(0.3f);
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->particleCount(), 12);
    // Gravity pulls them down on average, and they fade over their life.
    float meanVy = 0;
    for (auto& p : ps->particles()) meanVy += p.vel.y / 12;
    // Even if all twelve left straight up at speed 2, over 0.3 s of gravity at 10 takes away more
    // than 3.
    EXPECT_LT(meanVy, -1.0f);
    render::DrawList list;
    ps->submit(list);
    ASSERT_EQ(list.size(), 12u);
    // At about 0.32 s of a 0.5 s life, alpha has faded to roughly 0.35; the bounds leave room for
    // a frame either way.
    float a = std::get<render::SpriteItem>(list.items()[0]).color.a;
    EXPECT_GT(a, 0.1f);
    EXPECT_LT(a, 0.7f);
    run(0.3f);
    EXPECT_FALSE(ps);
    EXPECT_EQ(world().find("Fx"), nullptr);
}

TEST_F(Particles, KeptWhenNotAskedToRemoveItselfAndCanPlayAgainElsewhere) {
    Ref<ParticleSystem> ps = effect("Particles/Burst", false);
    run(1.0f);
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->isAlive());
    ps->playAt({-2, 1, 0});
    engine::frame(0.0125f);
    ASSERT_EQ(ps->particleCount(), 12);
    EXPECT_LT((ps->particles()[0].pos - Vec2{-2, 1}).length(), 0.1f);
}

TEST_F(Particles, BurstsFireAtTheirTimes) {
    Ref<ParticleSystem> ps = effect("Particles/Late");
    engine::frame(0.0125f);
    EXPECT_EQ(ps->particleCount(), 2);
    // This stops near 0.41 s, short of the burst at 0.5; the next run passes it. The first two
    // live 2 s, so the total is 2 + 3 = 5.
    run(0.4f);
    EXPECT_EQ(ps->particleCount(), 2);
    run(0.2f);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, LoopingStreamsKeepGoingUntilStopped) {
    Ref<ParticleSystem> ps = effect("Particles/Stream");
    // Well past the duration of 1, so particles still alive here prove the loop.
    run(2.5f);
    ASSERT_TRUE(ps);
    // 40 per second living 0.3 s: about 12 alive at any time.
    EXPECT_NEAR(ps->particleCount(), 12, 2);
    ps->stop();
    // Longer than the 0.3 s lifetime, so the last particles die and the object is removed.
    run(0.5f);
    EXPECT_FALSE(ps);
}

TEST_F(Particles, BadOrMissingEmittersLogAndFinishAtOnce) {
    for (const char* name : {"Particles/Broken", "Particles/Missing"}) {
        SCOPED_TRACE(name);
        log::Capture cap;
        Ref<ParticleSystem> ps = effect(name);
        run(0.05f);
        EXPECT_TRUE(cap.contains(log::Level::Error, name));
        EXPECT_FALSE(ps);
    }
}

// An emitter read ahead (quietly: a broken one is reported by the system that plays it) is taken
// by a system before it plays, bursts in time order; one not read yet is read when it plays.
TEST_F(Particles, EmittersReadAheadAreTakenBeforePlay) {
    log::Capture cap;
    EXPECT_TRUE(ParticleSystem::readAhead("Particles/Late"));
    EXPECT_FALSE(ParticleSystem::readAhead("Particles/Broken"));
    EXPECT_FALSE(ParticleSystem::readAhead("Particles/Missing"));
    EXPECT_FALSE(ParticleSystem::readAhead(""));
    EXPECT_FALSE(cap.contains(log::Level::Error, "Particles/")) << "reading ahead logs nothing";

    auto system = [](const char* emitter) {
        auto* ps = world().create("Fx")->addComponent<ParticleSystem>();
        ps->emitter = emitter;
        ps->takeEmitterAhead();
        return ps;
    };
    // Late was read ahead above, so its settings are there without play(); Stream below was not,
    // and keeps its defaults until then.
    const ParticleSystem* late = system("Particles/Late");
    ASSERT_EQ(late->settings().bursts.size(), 2u);
    EXPECT_FLOAT_EQ(late->settings().bursts[0].time, 0);
    EXPECT_FLOAT_EQ(late->settings().bursts[1].time, 0.5f);
    EXPECT_FLOAT_EQ(late->settings().lifetime.x, 2);

    ParticleSystem* stream = system("Particles/Stream");
    EXPECT_FALSE(stream->settings().looping) << "defaults until it plays";
    stream->play();
    EXPECT_TRUE(stream->settings().looping);
}

TEST_F(Particles, EmitterChecksNameTheProblem) {
    ParticleEmitter e;
    // Minimum above maximum. With no rate or bursts set either, one check() has to report three
    // separate problems.
    e.lifetime = {1, 0.5f};
    e.blend = "glow";
    auto problems = e.check();
    auto has = [&](const std::string& s) {
        for (auto& p : problems)
            if (p.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("lifetime"));
    EXPECT_TRUE(has("blend"));
    EXPECT_TRUE(has("emits nothing"));
}

}  // namespace
