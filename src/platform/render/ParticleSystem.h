// A particle effect: an authored emitter (assets/Particles/<Name>.json) played at its object.
//
// Emitter document (every key optional; ranges are [min, max] picked uniformly per particle):
//   {"sprite": "Sprites/Effects/chip", "duration": 0.1, "looping": false, "rate": 0,
//    "bursts": [{"time": 0, "count": 14}], "maxParticles": 200,
//    "lifetime": [0.4, 0.9], "speed": [3, 7], "angle": 90, "spread": 360,
//    "shapeRadius": 0.2, "shapeEdge": false, "gravity": 12, "drag": 0.5,
//    "startRotation": [0, 360], "rotationSpeed": [-540, 540], "startSize": [0.2, 0.35],
//    "sizeOverLife": {"keys": [[0, 1], [1, 0.2]]}, "startColors": ["#e0a060", "#b87838"],
//    "colorOverLife": [{"t": 0, "color": "#ffffff"}, {"t": 1, "color": "#ffffff00"}],
//    "worldSpace": true, "blend": "alpha", "sortingLayer": "Effects", "sortingOrder": 0}
// Units: seconds, world units (speeds per second, gravity per second squared pulling down),
// degrees (angle 0 = +x, counter-clockwise, in the object's frame; spread is the cone's full
// width), sizes are the particle's width (the sprite keeps its aspect). Colours multiply.
#pragma once
#include <memory>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/Roles.h"
#include "platform/core/Curve.h"
#include "platform/art/SpriteShapeCache.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

struct ParticleBurst {
    float time = 0;  // seconds after play
    int count = 10;
    template <class F> static void fields(F& f) { f.add("time", &ParticleBurst::time, Range{0, 60}).add("count", &ParticleBurst::count, Range{0, 10000}); }
};

struct ParticleColorKey {
    float t = 0;  // 0..1 of the particle's life
    Color color = Color::white();
    template <class F> static void fields(F& f) { f.add("t", &ParticleColorKey::t).add("color", &ParticleColorKey::color); }
};

struct ParticleEmitter {
    SpriteRef sprite;
    float duration = 1.0f;
    bool looping = false;
    float rate = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    Vec2 lifetime{0.5f, 1.0f};
    Vec2 speed{2.0f, 4.0f};
    float angle = 90.0f;
    float spread = 360.0f;
    float shapeRadius = 0.0f;
    bool shapeEdge = false;  // emit on the rim of the shape's circle, outward
    float gravity = 0.0f;
    float drag = 0.0f;       // fraction of the velocity lost per second
    Vec2 startRotation{0, 0};
    Vec2 rotationSpeed{0, 0};
    Vec2 startSize{0.2f, 0.2f};
    AnimationCurve sizeOverLife = AnimationCurve::constant(1.0f);
    std::vector<Color> startColors;
    std::vector<ParticleColorKey> colorOverLife;
    bool worldSpace = true;
    std::string blend = "alpha";  // "alpha" or "add"
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;

    template <class F> static void fields(F& f) {
        f.add("sprite", &ParticleEmitter::sprite).add("duration", &ParticleEmitter::duration, Range{0, 60})
            .add("looping", &ParticleEmitter::looping).add("rate", &ParticleEmitter::rate, Range{0, 10000})
            .add("bursts", &ParticleEmitter::bursts).add("maxParticles", &ParticleEmitter::maxParticles, Range{0, 10000})
            .add("lifetime", &ParticleEmitter::lifetime).add("speed", &ParticleEmitter::speed)
            .add("angle", &ParticleEmitter::angle).add("spread", &ParticleEmitter::spread)
            .add("shapeRadius", &ParticleEmitter::shapeRadius).add("shapeEdge", &ParticleEmitter::shapeEdge)
            .add("gravity", &ParticleEmitter::gravity).add("drag", &ParticleEmitter::drag)
            .add("startRotation", &ParticleEmitter::startRotation).add("rotationSpeed", &ParticleEmitter::rotationSpeed)
            .add("startSize", &ParticleEmitter::startSize).add("sizeOverLife", &ParticleEmitter::sizeOverLife)
            .add("startColors", &ParticleEmitter::startColors).add("colorOverLife", &ParticleEmitter::colorOverLife)
            .add("worldSpace", &ParticleEmitter::worldSpace).add("blend", &ParticleEmitter::blend)
            .add("sortingLayer", &ParticleEmitter::sortingLayer).add("sortingOrder", &ParticleEmitter::sortingOrder);
    }

    // Problems that make the emitter unusable or odd (negative times, empty ranges, ...).
    std::vector<std::string> check() const;
    // The colour-over-life at t (0..1), white when no keys.
    Color colorAt(float t) const;
};

class ParticleSystem : public Component {
public:
    // The emitter asset ("Particles/WoodHit").
    std::string emitter;
    bool playOnAwake = true;
    // Removes the whole object once the effect has finished (not for looping emitters).
    bool removeWhenFinished = true;
    // Added to the emitter's sorting order.
    int sortingOrder = 0;
    // Set by code, not authored: once finished the object is deactivated instead of removed, so
    // that its owner can play it again without building it anew.
    bool hideWhenFinished = false;

    static void fields(Fields<ParticleSystem>& f);
    uint32_t roles() const override { return role::kParticleSystem; }

    // Restarts the effect from its beginning (bursts again); clears particles alive.
    void play();
    // Moves the object to a world position and plays there.
    void playAt(Vec3 worldPos);
    // Stops emitting; particles alive finish their lives.
    void stop();
    // Emits n particles now.
    void emit(int n);
    bool isPlaying() const { return playing_; }
    // Playing or with particles alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // The emitter in use (defaults when its asset is missing or broken).
    const ParticleEmitter& settings() const { return *settings_; }
    // Takes its emitter now when it has been read well already, so that a system built ahead of
    // play reads and allocates nothing when it plays; otherwise it reads it when it plays.
    void takeEmitterAhead();
    // Reads an emitter for the systems that will play it, quietly (a broken one is reported by the
    // system that plays it); true when it plays.
    static bool readAhead(const std::string& emitter);

    // Advances the effect by dt seconds (the frame step calls it with game time).
    void simulate(float dt);
    void submit(render::DrawList& list) const;

    struct Particle {
        Vec2 pos, vel;  // world units (or the object's local frame when not worldSpace)
        float age = 0, life = 1;
        float rot = 0, rotSpeed = 0;
        float size = 0.2f;
        Color color = Color::white();
    };
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    // Reads the emitter asset when it is not read yet or the field changed since.
    void ensureSettings();
    // Takes the shared emitter of its asset; false when it is not read yet.
    bool takeShared();
    float randomIn(Vec2 range);

    // Defaults until the emitter is read (one shared object, so making a system allocates none).
    static const std::shared_ptr<const ParticleEmitter>& unread();
    std::shared_ptr<const ParticleEmitter> settings_ = unread();
    bool loaded_ = false;
    std::string loadedFrom_;
    bool playing_ = false;
    bool finished_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    render::SortingLayerCache layer_;
    SpriteShapeCache shape_;
};

}  // namespace sw
