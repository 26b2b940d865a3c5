/*
 * Plays authored particle effects: it reads an emitter document once, shares the result between
 * systems by asset name, and steps and draws each system's own particles. A system's first step,
 * or an earlier play() or emit(), goes through ensureSettings(), which fills settings_ from the
 * shared table or from the asset. From then on simulate() ages and moves the particles, drops the
 * dead, emits new ones from bursts and rate, and ends or loops the effect. submit() changes no
 * particle; it turns each visible one into a sprite item. Emitters are immutable once shared, so
 * per-effect state stays in the component.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace sw {
namespace {
// Particles draw from their own stream so that effects never shift the game's random draws.
uint32_t g_streams = 0;

bool emptyRange(Vec2 r) { return r.x > r.y; }

// How many particles an emitter can have alive at once, within its cap: its bursts, and what its
// rate makes over a particle's longest life (a looping one repeats its bursts that often too).
size_t peakParticles(const ParticleEmitter& e) {
    const float life = std::max(e.lifetime.y, 0.0f);
    double bursts = 0;
    for (const ParticleBurst& b : e.bursts) bursts += std::max(b.count, 0);
    // While one particle lives, a looping emitter may repeat its bursts. With duration 0.5 and a
    // longest life of 0.9, ceil(1.8) + 1 counts them three times.
    if (e.looping && e.duration > 0) bursts *= std::ceil(life / e.duration) + 1;
    // Without looping, the rate adds particles until the duration ends, and none outlives `life`,
    // so the shorter one bounds the pile-up. A burst of 14 with rate 0, duration 0.1 and lifetime
    // up to 0.9 gives 14 + 0 + 1 = 15.
    const double span = e.looping ? life : std::min(std::max(e.duration, 0.0f), life);
    const double peak = bursts + std::ceil(std::max(e.rate, 0.0f) * span) + 1;
    return size_t(std::clamp(peak, 0.0, double(std::max(e.maxParticles, 0))));
}
}  // namespace

// Collects every problem instead of stopping at the first. The order matters to readEmitter(),
// which logs the front entry when it refuses an emitter.
std::vector<std::string> ParticleEmitter::check() const {
    std::vector<std::string> out;
    if (duration < 0) out.push_back("duration: must not be negative");
    if (looping && duration <= 0) out.push_back("duration: a looping emitter needs a positive duration");
    if (rate < 0) out.push_back("rate: must not be negative");
    if (maxParticles <= 0) out.push_back("maxParticles: must be positive");
    for (size_t i = 0; i < bursts.size(); ++i) {
        if (bursts[i].count < 0) out.push_back("bursts[" + std::to_string(i) + "].count: must not be negative");
        if (bursts[i].time < 0) out.push_back("bursts[" + std::to_string(i) + "].time: must not be negative");
    }
    if (lifetime.x <= 0 || emptyRange(lifetime)) out.push_back("lifetime: expected [min, max] with 0 < min <= max");
    const std::pair<const char*, Vec2> ranges[] = {
        {"speed", speed}, {"startRotation", startRotation}, {"rotationSpeed", rotationSpeed}, {"startSize", startSize}};
    for (auto& [name, r] : ranges)
        if (emptyRange(r)) out.push_back(std::string(name) + ": expected [min, max] with min <= max");
    if (startSize.x < 0) out.push_back("startSize: must not be negative");
    if (blend != "alpha" && blend != "add") out.push_back("blend: expected \"alpha\" or \"add\"");
    if (rate == 0 && bursts.empty()) out.push_back("emits nothing: give \"rate\" or \"bursts\"");
    if (sprite && !spriteShape(sprite.path)) out.push_back("sprite: \"" + sprite.path + "\" does not load");
    return out;
}

// Blends linearly between the two keys around t and holds the end colours outside them. Keys at 0
// with alpha 1 and at 1 with alpha 0 give alpha 0.75 at t = 0.25. Keys are walked as listed and
// nothing here sorts them, so they must be authored in ascending t.
Color ParticleEmitter::colorAt(float t) const {
    if (colorOverLife.empty()) return Color::white();
    if (t <= colorOverLife.front().t) return colorOverLife.front().color;
    for (size_t i = 1; i < colorOverLife.size(); ++i) {
        const auto& a = colorOverLife[i - 1];
        const auto& b = colorOverLife[i];
        if (t <= b.t) {
            float f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0f;
            return {lerp(a.color.r, b.color.r, f), lerp(a.color.g, b.color.g, f), lerp(a.color.b, b.color.b, f),
                    lerp(a.color.a, b.color.a, f)};
        }
    }
    return colorOverLife.back().color;
}

void ParticleSystem::fields(Fields<ParticleSystem>& f) {
    f.add("emitter", &ParticleSystem::emitter)
        .add("playOnAwake", &ParticleSystem::playOnAwake)
        .add("removeWhenFinished", &ParticleSystem::removeWhenFinished)
        .add("sortingOrder", &ParticleSystem::sortingOrder);
}

// settings_ starts as this object and is later replaced by non-null emitters alone, which is why
// settings() and submit() can dereference it without a check.
const std::shared_ptr<const ParticleEmitter>& ParticleSystem::unread() {
    static const std::shared_ptr<const ParticleEmitter> defaults = std::make_shared<const ParticleEmitter>();
    return defaults;
}

namespace {
// An emitter read well is shared by every system playing it, so an effect made during play reads
// and copies nothing (until the assets are reloaded).
struct ReadWell {
    uint64_t generation;
    std::shared_ptr<const ParticleEmitter> settings;
};
std::unordered_map<std::string, ReadWell>& readWell() {
    static std::unordered_map<std::string, ReadWell> table;
    return table;
}

// The shared emitter of this asset, null when it is not read (for the current assets) yet.
const ParticleEmitter* sharedEmitter(const std::string& emitter, std::shared_ptr<const ParticleEmitter>* out) {
    auto it = readWell().find(emitter);
    if (it == readWell().end()) return nullptr;
    // An entry from before an asset reload is dropped, so the next system to ask reads the new
    // document. Systems already holding the old emitter keep it alive through their shared_ptr and
    // go on playing it.
    if (it->second.generation != assets::generation()) {
        readWell().erase(it);
        return nullptr;
    }
    if (out) *out = it->second.settings;
    return it->second.settings.get();
}

// Reads an emitter; one that plays is shared from then on. Null, with the line to log in
// `problem`, when it cannot play.
std::shared_ptr<const ParticleEmitter> readEmitter(const std::string& emitter, std::string& problem) {
    std::string err;
    const Json* doc = assets::json(emitter, &err);
    ParticleEmitter read;
    if (!doc) {
        problem = err + "; the effect shows nothing";
        return nullptr;
    }
    if (!fromJson(*doc, read, err, emitter)) {
        problem = emitter + ": " + err + "; the effect shows nothing";
        return nullptr;
    }
    auto problems = read.check();
    // Only what would break the simulation disables the effect; odd but usable data plays.
    if (read.lifetime.x <= 0 || emptyRange(read.lifetime) || read.maxParticles <= 0 || read.rate < 0 ||
        (read.looping && read.duration <= 0)) {
        // problems cannot be empty here: each condition above has a matching message in check(). A
        // new condition needs one too, or front() would read an empty vector.
        problem = emitter + ": " + problems.front() + "; the effect shows nothing";
        return nullptr;
    }
    auto fresh = std::make_shared<ParticleEmitter>(std::move(read));
    // simulate() walks the bursts with one index and stops at the first that is not due, so they
    // must be in ascending time. The sort is stable, so bursts at the same time keep their
    // authored order.
    std::stable_sort(fresh->bursts.begin(), fresh->bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Emitters that cannot play are not stored, so each new system naming one reads it again.
    readWell()[emitter] = {assets::generation(), fresh};
    return fresh;
}
}  // namespace

bool ParticleSystem::readAhead(const std::string& emitter) {
    std::string problem;
    return !emitter.empty() && (sharedEmitter(emitter, nullptr) || readEmitter(emitter, problem));
}

bool ParticleSystem::takeShared() {
    // settings_ is written on success alone; a miss leaves the system as it was, free to read the
    // asset later.
    if (!sharedEmitter(emitter, &settings_)) return false;
    loaded_ = true;
    loadedFrom_ = emitter;
    // Room for the effect at its fullest now, rather than growing while it plays.
    particles_.reserve(peakParticles(*settings_));
    return true;
}

void ParticleSystem::takeEmitterAhead() {
    if (!(loaded_ && loadedFrom_ == emitter)) takeShared();
}

void ParticleSystem::ensureSettings() {
    if ((loaded_ && loadedFrom_ == emitter) || takeShared()) return;
    // Marked as loaded before the outcome is known, so a missing or broken emitter is logged once
    // and not on every step. Changing the field to another name makes it read again.
    loaded_ = true;
    loadedFrom_ = emitter;
    if (emitter.empty()) {
        log::warning("ParticleSystem on \"" + (gameObject() ? gameObject()->path() : std::string("?")) +
                     "\": no emitter; it shows nothing");
        auto none = std::make_shared<ParticleEmitter>();
        none->duration = 0;
        none->bursts.clear();
        settings_ = std::move(none);
        return;
    }
    std::string problem;
    if (auto read = readEmitter(emitter, problem)) {
        settings_ = std::move(read);
        particles_.reserve(peakParticles(*settings_));
        return;
    }
    log::error(problem);
    // Nothing to show: the effect ends on its first step (and removes itself when asked).
    auto none = std::make_shared<ParticleEmitter>();
    none->rate = 0;
    none->duration = 0;
    none->looping = false;
    none->bursts.clear();
    settings_ = std::move(none);
}

void ParticleSystem::onCreate() {
    // The multiplier is odd, so the wrapping product differs for each counter value until the
    // counter itself wraps. Seeds follow the order in which systems are created.
    rng_.seed(0x9e3779b9u * ++g_streams);
    // The emitter is read on the first step, so code that sets the field after adding the
    // component still plays what it asked for.
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::onUpdate() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    ensureSettings();
    // clear() keeps the vector's capacity, so a replay reuses the room reserved earlier. The
    // random stream is not reseeded, so a replay draws different particles.
    particles_.clear();
    playing_ = true;
    finished_ = false;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::playAt(Vec3 worldPos) {
    if (gameObject()) gameObject()->setPosition(worldPos);
    play();
}

void ParticleSystem::stop() { playing_ = false; }

float ParticleSystem::randomIn(Vec2 r) {
    // A fixed or reversed range gives its first value without drawing, which also keeps the
    // distribution's precondition of min <= max.
    if (r.y <= r.x) return r.x;
    return std::uniform_real_distribution<float>(r.x, r.y)(rng_);
}

void ParticleSystem::emit(int n) {
    ensureSettings();
    const SceneObject* obj = gameObject();
    Affine m = obj ? obj->worldMatrix() : Affine{};
    // In world space the object's rotation, position and scale are baked in at birth, so particles
    // do not follow it afterwards. In local space they stay neutral here, because submit() applies
    // the object's matrix; doing both would apply it twice.
    float objRot = settings_->worldSpace ? m.rotationDeg() : 0.0f;
    Vec2 origin = settings_->worldSpace ? Vec2{m.tx, m.ty} : Vec2{0, 0};
    float scale = settings_->worldSpace ? std::abs(m.scale().x) : 1.0f;
    // Particles beyond the cap are dropped, not queued for later.
    for (int i = 0; i < n && int(particles_.size()) < settings_->maxParticles; ++i) {
        Particle p;
        float dirDeg = settings_->angle + objRot + randomIn({-settings_->spread * 0.5f, settings_->spread * 0.5f});
        float dir = dirDeg * kDeg2Rad;
        Vec2 d{std::cos(dir), std::sin(dir)};
        p.pos = origin;
        if (settings_->shapeRadius > 0) {
            // On the rim the particle starts where its direction points; inside, anywhere on the disc.
            float r = settings_->shapeEdge ? settings_->shapeRadius : settings_->shapeRadius * std::sqrt(randomIn({0, 1}));
            Vec2 at = settings_->shapeEdge ? d : Vec2{std::cos(randomIn({0, 2 * kPi})), std::sin(randomIn({0, 2 * kPi}))};
            p.pos = p.pos + at * (r * scale);
        }
        p.vel = d * (randomIn(settings_->speed) * scale);
        p.life = randomIn(settings_->lifetime);
        p.rot = randomIn(settings_->startRotation) + objRot;
        p.rotSpeed = randomIn(settings_->rotationSpeed);
        p.size = randomIn(settings_->startSize) * scale;
        if (!settings_->startColors.empty()) {
            int k = std::uniform_int_distribution<int>(0, int(settings_->startColors.size()) - 1)(rng_);
            p.color = settings_->startColors[size_t(k)];
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    ensureSettings();
    dt = std::max(dt, 0.0f);
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= settings_->gravity * dt;
        // The clamp keeps a large drag or a long step from reversing the velocity. With drag 0.5
        // and a step of 0.02, the factor is 0.99. Velocity changes before position, so the move
        // below uses the new one.
        p.vel = p.vel * std::max(0.0f, 1.0f - settings_->drag * dt);
        p.pos = p.pos + p.vel * dt;
        p.rot += p.rotSpeed * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles. Particles born
    // below were not moved by the loop above, so they start ageing on the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (playing_) {
        const float t1 = time_ + dt;
        // Bursts due by the end of this step; a burst at 0 fires on the first step.
        while (nextBurst_ < settings_->bursts.size() && settings_->bursts[nextBurst_].time <= t1) {
            // A burst timed after the duration is skipped, yet the index still moves past it.
            if (settings_->bursts[nextBurst_].time <= std::max(settings_->duration, 0.0f)) emit(settings_->bursts[nextBurst_].count);
            ++nextBurst_;
        }
        if (settings_->rate > 0) {
            // Just the part of the step inside the duration emits, so a long last step does not
            // overshoot.
            float emitting = std::max(0.0f, std::min(t1, settings_->duration) - time_);
            emitCarry_ += settings_->rate * emitting;
            int n = int(emitCarry_);
            // The fraction is carried so that low rates still emit. At rate 12 and steps of 0.125,
            // each step adds 1.5: the first emits 1 and keeps 0.5, the second emits 2 and keeps 0.
            emitCarry_ -= float(n);
            emit(n);
        }
        time_ = t1;
        if (time_ >= settings_->duration) {
            if (settings_->looping) {
                // Keeps the overshoot so loops do not drift: 1.25 with duration 1 becomes 0.25.
                // Bursts before that point fire on the next step, as they are already due.
                // readEmitter() refuses a looping emitter without a positive duration, so the
                // divisor is not zero.
                time_ = std::fmod(time_, settings_->duration);
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    // finished_ makes the ending run once per play; play() clears it, which lets a hidden object
    // be used again.
    if (!playing_ && particles_.empty() && !finished_) {
        finished_ = true;
        if (!removeWhenFinished || !gameObject() || gameObject()->isPrototype()) return;
        if (hideWhenFinished) gameObject()->setActive(false);
        else world().destroy(gameObject());
    }
}

void ParticleSystem::submit(render::DrawList& list) const {
    if (!isLive() || particles_.empty()) return;
    const SceneObject& obj = *gameObject();
    render::Placement place = render::placementOf(obj);
    // World-space particles already hold world positions, so just the placement's own transform
    // applies; local ones go through the object's current matrix and move with it.
    Affine base = place.toSpace * (settings_->worldSpace ? Affine{} : obj.worldMatrix());
    const SpriteData* sd = settings_->sprite ? shape_.get(settings_->sprite.path) : nullptr;
    float aspect = sd && sd->image.width > 0 ? float(sd->image.height) / float(sd->image.width) : 1.0f;
    Vec2 pivot = sd ? Vec2{sd->pivotX, 1.0f - sd->pivotY} : Vec2{0.5f, 0.5f};
    int layer = layer_.index(settings_->sortingLayer) + place.layer;
    for (const auto& p : particles_) {
        float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        float s = p.size * settings_->sizeOverLife.evaluate(t);
        Color c = settings_->colorAt(t);
        c = {c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a};
        // Invisible particles add no item to the list, but still live on and count towards the
        // cap.
        if (s <= 0 || c.a <= 0) continue;
        render::SpriteItem& it = list.addSprite();
        if (sd) it.sprite = settings_->sprite.path;
        it.space = place.space;
        // Scale stays 1 here because the particle's size travels separately in it.size.
        it.transform = base * Affine::trs(p.pos, p.rot, {1, 1});
        it.size = {s, s * aspect};
        it.pivot = pivot;
        it.color = c;
        // An unknown blend name draws as alpha, in line with readEmitter() letting such an emitter
        // play.
        it.blend = settings_->blend == "add" ? render::Blend::Additive : render::Blend::Alpha;
        it.layer = layer;
        it.order = settings_->sortingOrder + sortingOrder + place.order;
        it.clip = place.clip;
        it.owner = obj.ref();
    }
}

}  // namespace sw
