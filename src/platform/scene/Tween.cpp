/*
 * Runs tweens out of a pool of reusable records. A handle is an index with a generation, so the
 * setters find the record through lookup and quietly do nothing once the tween has ended. update
 * moves each running record on, writes the eased value to its target, calls the callbacks and
 * releases the record at the end. Callbacks may start or cancel tweens, which can move or free
 * records in the middle of update, so it looks a record up again after calling out.
 */
#include "platform/scene/Tween.h"

#include <cmath>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace sw {

enum class TweenKind : uint8_t { Scale, Move, MoveX, MoveY, RotateZ, Alpha, Value };

namespace {

struct Rec {
    uint32_t gen = 1;
    bool used = false;
    bool paused = false;
    // Tells a tween made without an object, which runs on, from one whose object has gone, which
    // is dropped; the target handle reads null in both cases.
    bool hasOwner = false;
    TweenKind kind = TweenKind::Value;
    ObjRef target;
    Vec3 from, to;
    float duration = 0, elapsed = 0, delay = 0;
    int loops = 0;  // ping-pong round trips left; -1 for ever
    bool returning = false;
    bool useCurve = false;
    Ease ease = Ease::Linear;
    AnimationCurve curve;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

struct Store {
    // Growing this vector moves the records, so a Rec pointer or reference must not be kept across
    // make or a callback.
    std::vector<Rec> recs{1};  // index 0 is never used
    std::vector<uint32_t> free;
};
Store& st() {
    static Store s;
    return s;
}

// A handle to slot 3 with generation 1 finds nothing once the slot is released, because the
// generation is then 2, even when a new tween uses the slot.
Rec* lookup(uint32_t index, uint32_t gen) {
    auto& s = st();
    if (index == 0 || index >= s.recs.size()) return nullptr;
    Rec& r = s.recs[index];
    return r.used && r.gen == gen ? &r : nullptr;
}

// Must be given a record in use: a second release would list the index twice and two tweens would
// share it. Dropping the callbacks frees what they captured, and onComplete is not called here.
void release(uint32_t index) {
    Rec& r = st().recs[index];
    r.used = false;
    ++r.gen;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.curve.keys.clear();
    st().free.push_back(index);
}

Vec3 currentValue(SceneObject* o, TweenKind kind) {
    switch (kind) {
        case TweenKind::Scale: return o->localScale();
        case TweenKind::Move:
        case TweenKind::MoveX:
        case TweenKind::MoveY: return o->localPosition();
        case TweenKind::RotateZ: return {o->localRotation(), 0, 0};
        case TweenKind::Alpha: {
            // The first component with an alpha gives the start value, though apply writes the
            // result to all of them.
            for (auto& c : o->components())
                if (IAlpha* a = c->asAlpha()) return {a->alpha(), 0, 0};
            return {1, 0, 0};
        }
        case TweenKind::Value: return {};
    }
    return {};
}

void apply(Rec& r, SceneObject* o, float k) {
    Vec3 v = lerp(r.from, r.to, k);
    switch (r.kind) {
        case TweenKind::Scale: o->setLocalScale(v); break;
        case TweenKind::Move: o->setLocalPosition(v); break;
        // The other axes are read fresh at each step, so a MoveX and a MoveY tween can run on one
        // object without undoing each other.
        case TweenKind::MoveX: {
            Vec3 p = o->localPosition();
            o->setLocalPosition({v.x, p.y, p.z});
            break;
        }
        case TweenKind::MoveY: {
            Vec3 p = o->localPosition();
            o->setLocalPosition({p.x, v.y, p.z});
            break;
        }
        case TweenKind::RotateZ: o->setLocalRotation(v.x); break;
        case TweenKind::Alpha:
            for (auto& c : o->components())
                if (IAlpha* a = c->asAlpha()) a->setAlpha(v.x);
            break;
        case TweenKind::Value: break;
    }
}

TweenHandle make(SceneObject* obj, TweenKind kind, Vec3 to, float time);

// The nearer of `to` and `to` +/- 360 degrees from `from`.
float nearestAngle(float from, float to) {
    float best = to;
    for (float cand : {to - 360.0f, to + 360.0f})
        if (std::fabs(cand - from) < std::fabs(best - from)) best = cand;
    return best;
}

}  // namespace

struct TweenAccess {
    static TweenHandle handle(uint32_t i, uint32_t g) { return TweenHandle(i, g); }
    static Rec* rec(const TweenHandle& h) { return lookup(h.index_, h.gen_); }
};

namespace {
// Room for a curve named by an Ease or authored with as many keys (the game's have at most 9).
constexpr size_t kCurveRoom = kEaseCurveKeys;

TweenHandle make(SceneObject* obj, TweenKind kind, Vec3 to, float time) {
    auto& s = st();
    uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = uint32_t(s.recs.size());
        s.recs.emplace_back();
        // A tween reusing this record later copies its curve without allocating (release keeps
        // the room).
        s.recs.back().curve.keys.reserve(kCurveRoom);
    }
    Rec& r = s.recs[index];
    r.used = true;
    r.paused = false;
    r.kind = kind;
    r.target = ObjRef(obj);
    r.hasOwner = obj != nullptr;
    r.to = to;
    r.from = obj ? currentValue(obj, kind) : Vec3{};
    // A negative time becomes 0, and update treats a zero duration as already complete, so such a
    // tween ends on its first step unless it loops or is delayed.
    r.duration = std::max(0.0f, time);
    r.elapsed = 0;
    r.delay = 0;
    r.loops = 0;
    r.returning = false;
    r.useCurve = false;
    r.ease = Ease::Linear;
    return TweenAccess::handle(index, r.gen);
}
}  // namespace

TweenHandle& TweenHandle::setEase(Ease e) {
    if (Rec* r = TweenAccess::rec(*this)) {
        r->ease = e;
        r->useCurve = false;
    }
    return *this;
}
TweenHandle& TweenHandle::setCurve(const AnimationCurve& curve) {
    if (Rec* r = TweenAccess::rec(*this)) {
        r->curve = curve;
        // An empty curve leaves the ease in charge; otherwise the curve is used until a later
        // setEase.
        r->useCurve = !curve.empty();
    }
    return *this;
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    if (Rec* r = TweenAccess::rec(*this)) r->delay = std::max(0.0f, seconds);
    return *this;
}
// Each trip is two legs of the full duration: with 0.5 seconds and 2 loops the tween takes 2
// seconds. With 0 it goes one way.
TweenHandle& TweenHandle::setLoopPingPong(int loops) {
    if (Rec* r = TweenAccess::rec(*this)) r->loops = loops;
    return *this;
}
TweenHandle& TweenHandle::setOnUpdate(std::function<void(float)> fn) {
    if (Rec* r = TweenAccess::rec(*this)) r->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
    if (Rec* r = TweenAccess::rec(*this)) r->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::pause() {
    if (Rec* r = TweenAccess::rec(*this)) r->paused = true;
}
void TweenHandle::resume() {
    if (Rec* r = TweenAccess::rec(*this)) r->paused = false;
}
// The target stays where the last step left it, and onComplete is not called.
void TweenHandle::cancel() {
    if (TweenAccess::rec(*this)) release(index_);
}
bool TweenHandle::isActive() const { return TweenAccess::rec(*this) != nullptr; }
bool TweenHandle::isPaused() const {
    Rec* r = TweenAccess::rec(*this);
    return r && r->paused;
}

namespace tween {

TweenHandle scale(SceneObject* obj, Vec3 to, float time) { return make(obj, TweenKind::Scale, to, time); }
TweenHandle moveLocal(SceneObject* obj, Vec3 to, float time) { return make(obj, TweenKind::Move, to, time); }
TweenHandle moveLocalX(SceneObject* obj, float to, float time) {
    Vec3 p = obj ? obj->localPosition() : Vec3{};
    return make(obj, TweenKind::MoveX, {to, p.y, p.z}, time);
}
TweenHandle moveLocalY(SceneObject* obj, float to, float time) {
    Vec3 p = obj ? obj->localPosition() : Vec3{};
    return make(obj, TweenKind::MoveY, {p.x, to, p.z}, time);
}
TweenHandle rotateZ(SceneObject* obj, float toDeg, float time) {
    float from = obj ? obj->localRotation() : 0;
    return make(obj, TweenKind::RotateZ, {nearestAngle(from, toDeg), 0, 0}, time);
}
TweenHandle alpha(SceneObject* obj, float to, float time) { return make(obj, TweenKind::Alpha, {to, 0, 0}, time); }
TweenHandle value(SceneObject* owner, float from, float to, float time) {
    TweenHandle h = make(owner, TweenKind::Value, {to, 0, 0}, time);
    // make starts a value tween from zero, so the real start is written afterwards.
    if (Rec* r = TweenAccess::rec(h)) r->from = {from, 0, 0};
    return h;
}

// The hasOwner test matters for a null obj, whose handle would otherwise match the tweens made
// without an owner.
void cancelAll(SceneObject* obj) {
    auto& s = st();
    ObjRef ref(obj);
    for (uint32_t i = 1; i < s.recs.size(); ++i)
        if (s.recs[i].used && s.recs[i].hasOwner && s.recs[i].target == ref) release(i);
}

bool isTweening(SceneObject* obj) {
    auto& s = st();
    ObjRef ref(obj);
    for (uint32_t i = 1; i < s.recs.size(); ++i)
        if (s.recs[i].used && s.recs[i].hasOwner && s.recs[i].target == ref) return true;
    return false;
}

// The count is taken once, so records appended by callbacks wait for the next call. A tween that
// reuses a freed slot further on is still stepped in this one.
void update(float dt) {
    auto& s = st();
    size_t n = s.recs.size();
    for (uint32_t i = 1; i < n; ++i) {
        if (!s.recs[i].used || s.recs[i].paused) continue;
        uint32_t gen = s.recs[i].gen;
        SceneObject* o = nullptr;
        if (s.recs[i].hasOwner) {
            o = s.recs[i].target.get();
            if (!o) {
                release(i);
                continue;
            }
        }
        {
            Rec& r = s.recs[i];
            float step = dt;
            if (r.delay > 0) {
                r.delay -= step;
                if (r.delay > 0) continue;
                // With 0.05 left and a step of 0.08 the delay falls to -0.03, so 0.03 goes to the
                // tween itself.
                step = -r.delay;  // the rest of the step counts
                r.delay = 0;
                // Start values are taken when the tween actually begins.
                if (o && r.kind != TweenKind::Value) r.from = currentValue(o, r.kind);
                // The short way is judged from where the turn really starts.
                if (r.kind == TweenKind::RotateZ) r.to.x = nearestAngle(r.from.x, r.to.x);
            }
            r.elapsed += step;
        }
        Rec& r = s.recs[i];
        float t = r.duration > 0 ? std::min(1.0f, r.elapsed / r.duration) : 1.0f;
        // The way back runs the same ease in reverse: a quarter into the return, pos is 0.75.
        float pos = r.returning ? 1.0f - t : t;
        float k = r.useCurve ? r.curve.evaluate(pos) : ease(r.ease, pos);
        if (o && r.kind != TweenKind::Value) apply(r, o, k);
        if (r.onUpdate) {
            float v = r.kind == TweenKind::Value ? lerp(r.from.x, r.to.x, k) : k;
            // Called through a copy, because the callback may cancel its own tween, which clears
            // the stored function, or add tweens and move the record.
            auto fn = r.onUpdate;
            fn(v);
            if (!lookup(i, gen)) continue;  // cancelled inside the callback
        }
        Rec& r2 = s.recs[i];
        if (t < 1.0f) continue;
        if (r2.loops != 0 && !r2.returning) {
            r2.returning = true;
            // Carries the overshoot into the next leg: a duration of 0.5 reached at 0.53 starts
            // the return at 0.03.
            r2.elapsed -= r2.duration;
            continue;
        }
        if (r2.returning && (r2.loops > 1 || r2.loops < 0)) {
            if (r2.loops > 0) --r2.loops;
            r2.returning = false;
            r2.elapsed -= r2.duration;
            continue;
        }
        // Taken out and released first, so inside the callback the handle is already inactive and
        // the slot free for a new tween.
        auto done = std::move(r2.onComplete);
        release(i);
        if (done) done();
    }
}

size_t count() {
    size_t c = 0;
    for (auto& r : st().recs) c += r.used ? 1 : 0;
    return c;
}

void clear() {
    // Released one by one rather than erased, so the raised generations keep old handles dead.
    auto& s = st();
    for (uint32_t i = 1; i < s.recs.size(); ++i)
        if (s.recs[i].used) release(i);
}

}  // namespace tween
}  // namespace sw
