// Frame cost of a headless game scene played by the smart bot, run after run, against an empty
// scene stepped the same way and against a bare Box2D world holding as many of the scene's bodies
// and draw items as a frame of play has on average, in the same run; and heap allocations per
// frame (global operator new counted). Only frames of play are timed: the run's end screens and
// the restart the bot presses there are stepped with the clock stopped.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <variant>
#include <memory>
#include <string>
#include <vector>

#include <cstring>

#include "collection/Registration.h"
#include "framework/Registration.h"
#include "gameplay/Registration.h"
#include "gameplay/ThrowBot.h"
#include "home/Registration.h"
#include "outcome/Registration.h"
#include "platform/ads/AdsModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/script/ScriptModule.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "progression/Registration.h"
#include "services/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/DrawList.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"
#include "../tests/support/CountingNew.h"
#include "../tests/support/SteadyPlay.h"

namespace {

constexpr float kFrame = 1.0f / 80.0f;

// Every library's components and modules, as the game registers them: the run's end screens and
// their restart button come from the outcome screens, without which a run never ends.
void registerEverything() {
    sw::render::registerAll();
    sw::input::registerAll();
    sw::physics::registerAll();
    sw::ui::registerAll();
    sw::anim::registerAll();
    sw::audio::registerAll();
    sw::script::registerAll();
    sw::ads::registerAll();
    sw::profile::registerAll();
    sw::services::registerAll();
    sw::framework::registerAll();
    sw::collection::registerAll();
    sw::progression::registerAll();
    sw::gameplay::registerAll();
    sw::home::registerAll();
    sw::outcome::registerAll();
}

// The platform modules as a headless run starts them (drawing into the off-screen surface
// included), fresh saves, a fixed seed.
void startHeadless() {
    static bool started = false;
    if (started) return;
    started = true;
    sw::log::setQuiet(true);
    sw::setPrefs(sw::makeMemoryPrefs());
    sw::LaunchOptions opt;
    opt.headless = true;
    opt.seeded = true;
    opt.seed = 1;
    registerEverything();
    if (!sw::modules::startAll(opt)) std::abort();
    sw::scenes::loadIndex();
}

// A frame that begins here is a frame of play: a game scene is up and its run goes on.
bool inPlay() {
    return sw::GamePlayManager::instance && !sw::GameManager::isGameOver && !sw::scenes::loading();
}

// Steps the game, untimed, through the run's end (offer, game-over screen, the restart the bot
// presses, the new scene's first frame) until a frame of play begins; false if none comes.
bool untilPlay(long long& skipped) {
    for (int i = 0; i < 80 * 60 && !inPlay(); ++i) {
        sw::engine::frame(kFrame);
        ++skipped;
    }
    return inPlay();
}

// Runs frames and reports frames per second and heap allocations per frame: over all timed frames,
// and (`play`) over the frames of steady play inside a stage (swtest::Play). With `play` only
// frames of play are timed, the rest stepped with the clock stopped (once per run).
template <class Setup>
void measure(benchmark::State& state, Setup setup, bool play = false) {
    startHeadless();
    sw::rnd::seed(1);
    setup();
    long long allocations = 0, frames = 0, steadyAllocations = 0, steadyFrames = 0, overFrames = 0, skipped = 0;
    long long drawItems = 0, bodies = 0, tied = 0;
    std::chrono::steady_clock::duration steadyTime{};
    if (play && !untilPlay(skipped)) {
        state.SkipWithError("the game scene never got to play");
        return;
    }
    for (auto _ : state) {
        const swtest::Play before = play ? swtest::Play::now() : swtest::Play{};
        const bool overBefore = sw::GameManager::isGameOver;
        const long long allocs0 = swtest::allocations();
        const auto start = play ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        sw::engine::frame(kFrame);
        const auto took = play ? std::chrono::steady_clock::now() - start : std::chrono::steady_clock::duration{};
        const long long made = swtest::allocations() - allocs0;
        allocations += made;
        ++frames;
        if (!play) continue;
        if (overBefore) ++overFrames;
        drawItems += static_cast<long long>(sw::render::lastFrame().items().size());
        bodies += sw::Physics2D::bodyCount();
        tied += sw::Physics2D::tiedFollowers();
        if (swtest::Play::steady(before, swtest::Play::now())) {
            steadyAllocations += made;
            steadyTime += took;
            ++steadyFrames;
        }
        if (!inPlay()) {
            state.PauseTiming();
            const bool again = untilPlay(skipped);
            state.ResumeTiming();
            if (!again) {
                state.SkipWithError("the bot did not get past the run's end");
                break;
            }
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
    if (play) {
        auto per = [&](long long n, long long of) { return of ? double(n) / double(of) : 0.0; };
        state.counters["steady frames"] = double(steadyFrames);
        state.counters["steady share"] = per(steadyFrames, frames);
        // Timed frames that began with the run over (none: the end screens are stepped untimed),
        // and the frames stepped so. Frames of play outside steady play are mostly stage changes.
        state.counters["run-over frames"] = double(overFrames);
        state.counters["untimed frames"] = double(skipped);
        state.counters["allocs/steady frame"] = per(steadyAllocations, steadyFrames);
        state.counters["draw items/frame"] = per(drawItems, frames);
        state.counters["bodies/frame"] = per(bodies, frames);
        state.counters["tied followers/frame"] = per(tied, frames);
        // The frames of steady play alone, timed one by one (two clock reads each).
        state.counters["us/steady frame"] =
            steadyFrames ? std::chrono::duration<double, std::micro>(steadyTime).count() / double(steadyFrames) : 0.0;
    }
}

void BM_EmptySceneFrame(benchmark::State& state) {
    measure(state, [] {
        sw::world().clearScene();
        for (int i = 0; i < 80; ++i) sw::engine::frame(kFrame);
    });
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The frame's drawing (the draw list of every sprite, label and particle) on or off.
void setDrawing(bool on) {
    static sw::System* draw = nullptr;
    for (sw::System* s : sw::engine::detail::systems())
        if (std::strcmp(s->name(), "render") == 0) draw = s;
    if (!draw) return;
    if (on) sw::engine::addSystem(draw);
    else sw::engine::removeSystem(draw);
}

sw::ThrowBot& smartBot() {
    static sw::ThrowBot bot(sw::ThrowBot::Kind::Smart, 1);
    return bot;
}

// Into play: a few stages with knives stuck, effects and the thrower running.
void steadyGameScene() {
    sw::engine::addSystem(&smartBot());
    sw::scenes::loadNow("GameScene");
    swtest::awaitClips();
    for (int i = 0; i < 80 * 20; ++i) sw::engine::frame(kFrame);
}

void gameScene(benchmark::State& state, bool drawing) {
    sw::ThrowBot& bot = smartBot();
    measure(
        state,
        [drawing] {
            setDrawing(drawing);
            steadyGameScene();
        },
        true);
    state.counters["stage"] = sw::GameManager::Stage();
    state.counters["knives thrown"] = bot.tally().knivesThrown;
    state.counters["game-over screens"] = bot.tally().gameOverScreens;
    sw::engine::removeSystem(&bot);
    setDrawing(true);
}

void BM_GameSceneFrame(benchmark::State& state) { gameScene(state, true); }
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

// The same without the draw list: scene, physics, tweens, sequences and the bot.
void BM_GameSceneFrameNoDrawing(benchmark::State& state) { gameScene(state, false); }
BENCHMARK(BM_GameSceneFrameNoDrawing)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

// The scene's live bodies and colliders copied into a world of its own: the same types, poses,
// velocities, shapes and layer filters, stepped as the game steps its world (8 velocity and 3
// position iterations). Kinematic followers keep their own velocity only: the baseline is the
// solver's cost, not the game's motion.
struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    int bodies = 0, fixtures = 0;
};

b2BodyType toB2(sw::BodyType t) {
    switch (t) {
        case sw::BodyType::Dynamic: return b2_dynamicBody;
        case sw::BodyType::Kinematic: return b2_kinematicBody;
        case sw::BodyType::Static: break;
    }
    return b2_staticBody;
}

void copyScene(BareWorld& bare) {
    const sw::Vec2 g = sw::Physics2D::gravity();
    bare.world.SetGravity(b2Vec2(g.x, g.y));
    std::map<const sw::SceneObject*, b2Body*> hosts;
    auto bodyFor = [&](const sw::SceneObject& o, const sw::Rigidbody2D* rb) {
        auto [it, fresh] = hosts.try_emplace(&o, nullptr);
        if (!fresh) return it->second;
        b2BodyDef def;
        def.type = rb ? toB2(rb->bodyType) : b2_kinematicBody;
        def.position.Set(o.position().x, o.position().y);
        def.angle = o.rotation() * sw::kDeg2Rad;
        if (rb) {
            def.linearVelocity.Set(rb->velocity.x, rb->velocity.y);
            def.angularVelocity = rb->angularVelocity * sw::kDeg2Rad;
            def.gravityScale = rb->gravityScale;
            def.fixedRotation = rb->freezeRotation;
            def.bullet = rb->bullet;
        }
        it->second = bare.world.CreateBody(&def);
        ++bare.bodies;
        return it->second;
    };
    std::vector<sw::Collider2D*> colliders;
    sw::world().findObjectsOfType(colliders);
    for (sw::Collider2D* c : colliders) {
        if (!c->enabled()) continue;
        const sw::SceneObject& o = *c->gameObject();
        sw::Rigidbody2D* rb = c->attachedRigidbody();
        const sw::SceneObject& hostObj = rb ? *rb->gameObject() : o;
        b2Body* host = bodyFor(hostObj, rb);
        // The collider's centre and turn in its host's frame; scale as the game reads it.
        const sw::Vec3 scale = o.lossyScale();
        const sw::Vec3 wp = o.position();
        const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        const float turn = (o.rotation() - hostObj.rotation()) * sw::kDeg2Rad;
        const sw::Vec2 off = {c->offset.x * scale.x, c->offset.y * scale.y};
        const float ca = std::cos(o.rotation() * sw::kDeg2Rad), sa = std::sin(o.rotation() * sw::kDeg2Rad);
        const b2Vec2 centre = host->GetLocalPoint(b2Vec2(wp.x + ca * off.x - sa * off.y, wp.y + sa * off.x + ca * off.y));
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = c->isTrigger;
        def.filter.categoryBits = uint16_t(1u << (o.layer % 16));
        def.filter.maskBits = 0;
        for (int l = 0; l < 16; ++l)
            if (sw::Physics2D::layersCollide(o.layer, l)) def.filter.maskBits |= uint16_t(1u << l);
        b2PolygonShape box;
        b2CircleShape circle;
        if (auto* b = dynamic_cast<sw::BoxCollider2D*>(c)) {
            const float hx = b->size.x * sx * 0.5f, hy = b->size.y * sy * 0.5f;
            if (hx < 4 * b2_linearSlop || hy < 4 * b2_linearSlop) continue;
            box.SetAsBox(hx, hy, centre, turn);
            def.shape = &box;
        } else if (auto* r = dynamic_cast<sw::CircleCollider2D*>(c)) {
            circle.m_p = centre;
            circle.m_radius = r->radius * std::max(sx, sy);
            if (circle.m_radius < 4 * b2_linearSlop) continue;
            def.shape = &circle;
        } else {
            continue;
        }
        host->CreateFixture(&def);
        ++bare.fixtures;
    }
}

// Flat copies of the draw items of a frame.
struct FlatItem {
    sw::Affine transform;
    sw::Vec2 size, pivot;
    sw::Color color;
    int layer, order;
    const std::string* picture;
};

void flatten(const sw::render::DrawList& list, std::vector<FlatItem>& out) {
    out.clear();
    for (const sw::render::DrawItem& item : list.items())
        std::visit([&](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            FlatItem f{it.transform, {}, {}, {}, it.layer, it.order, nullptr};
            if constexpr (std::is_same_v<T, sw::render::SpriteItem>) {
                f.size = it.size;
                f.pivot = it.pivot;
                f.color = it.color;
                f.picture = &it.sprite;
            } else if constexpr (std::is_same_v<T, sw::render::TextItem>) {
                f.color = it.style.color;
                f.picture = &it.text;
            } else {
                f.size = {it.rect.w, it.rect.h};
                f.color = it.color;
            }
            out.push_back(f);
        }, item);
}

// What a frame of play holds on average, measured as BM_GameSceneFrame plays (the same scene,
// seed and bot, run after run, end screens skipped): bodies in the game's world and draw items.
// Then the first later frame of play with that many bodies and about that many draw items: its
// bodies copied into a bare world, and its draw items repeated or cut to the average count.
struct Baseline {
    std::unique_ptr<BareWorld> bare;
    std::vector<FlatItem> items;
    double meanBodies = 0, meanDrawItems = 0;
};

Baseline averageFrame() {
    startHeadless();
    sw::rnd::seed(1);
    steadyGameScene();
    Baseline out;
    long long skipped = 0, frames = 0, bodies = 0, drawItems = 0;
    auto playFrame = [&] {
        if (!untilPlay(skipped)) return false;
        sw::engine::frame(kFrame);
        return true;
    };
    // Ten minutes of play: a few runs from the first stage to the run's end.
    for (int i = 0; i < 80 * 600 && playFrame(); ++i) {
        ++frames;
        bodies += sw::Physics2D::bodyCount();
        drawItems += static_cast<long long>(sw::render::lastFrame().items().size());
    }
    if (!frames) return out;
    out.meanBodies = double(bodies) / double(frames);
    out.meanDrawItems = double(drawItems) / double(frames);
    const int wantBodies = int(std::lround(out.meanBodies));
    const size_t wantItems = size_t(std::lround(out.meanDrawItems));
    std::vector<FlatItem> seen;
    for (int i = 0; i < 80 * 600 && playFrame(); ++i) {
        const size_t n = sw::render::lastFrame().items().size();
        if (sw::Physics2D::bodyCount() != wantBodies || n == 0 || n * 10 < wantItems * 9 || n * 10 > wantItems * 11) continue;
        out.bare = std::make_unique<BareWorld>();
        copyScene(*out.bare);
        flatten(sw::render::lastFrame(), seen);
        for (size_t k = 0; k < wantItems; ++k) out.items.push_back(seen[k % seen.size()]);
        break;
    }
    sw::engine::removeSystem(&smartBot());
    return out;
}

// Only the bodies, in bare Box2D.
void BM_BareBox2DSameBodies(benchmark::State& state) {
    Baseline base = averageFrame();
    if (!base.bare) {
        state.SkipWithError("no frame of play with the average bodies");
        return;
    }
    for (auto _ : state) base.bare->world.Step(kFrame, 8, 3);
    state.counters["bodies"] = base.bare->bodies;
    state.counters["fixtures"] = base.bare->fixtures;
    state.counters["game bodies/frame"] = base.meanBodies;
}
BENCHMARK(BM_BareBox2DSameBodies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The bare work of a drawn frame: the same bodies stepped in bare Box2D plus filling a flat array
// with as many draw items (a pose, a size, a colour, a sort key, the picture's name by pointer).
void BM_BareWork(benchmark::State& state) {
    Baseline base = averageFrame();
    if (!base.bare) {
        state.SkipWithError("no frame of play with the average bodies");
        return;
    }
    const std::vector<FlatItem>& source = base.items;
    std::vector<FlatItem> flat(source.size());
    for (auto _ : state) {
        base.bare->world.Step(kFrame, 8, 3);
        for (size_t i = 0; i < source.size(); ++i) flat[i] = source[i];
        benchmark::DoNotOptimize(flat.data());
        benchmark::ClobberMemory();
    }
    state.counters["draw items"] = double(source.size());
    state.counters["bodies"] = base.bare->bodies;
    state.counters["game draw items/frame"] = base.meanDrawItems;
}
BENCHMARK(BM_BareWork)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The console output plus the ratios of the game frame to its baselines, on the last lines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) perIteration_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Names carry their settings ("BM_X/min_time:4.000"): matched up to the first slash.
        auto time = [this](const std::string& name) {
            for (auto& [n, t] : perIteration_)
                if (n.substr(0, n.find('/')) == name) return t;
            return 0.0;
        };
        auto ratio = [&](const char* a, const char* b) {
            const double x = time(a), y = time(b);
            if (x > 0 && y > 0) std::printf("%s / %s = %.1f\n", a, b, x / y);
        };
        ratio("BM_GameSceneFrame", "BM_BareWork");
        ratio("BM_GameSceneFrame", "BM_BareBox2DSameBodies");
        ratio("BM_GameSceneFrameNoDrawing", "BM_BareBox2DSameBodies");
        ratio("BM_GameSceneFrame", "BM_EmptySceneFrame");
    }

private:
    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
