/*
 * Keeps suspended coroutines in one list and runs them on as their waits end. A coroutine writes
 * its wait into its own promise when it suspends; two passes, one for the frame and one for its
 * end, read the wait back and decide whether to resume. Stopping a routine only marks its entry,
 * and marked frames are destroyed when the list is compacted. The list and the frame pools have no
 * locks, so all of this belongs on one thread.
 */
#include "platform/scene/Routine.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace sw {
namespace {

// Size-class free lists of 64-byte steps up to 2 KiB; bigger frames use the heap.
constexpr std::size_t kStep = 64, kClasses = 32;
struct Pools : std::array<std::vector<void*>, kClasses> {
    ~Pools() {
        for (auto& pool : *this)
            for (void* p : pool) ::operator delete(p);
    }
};
Pools& pools() {
    static Pools p;
    return p;
}

// The entry owns the coroutine frame, even when dead, until compact() destroys it. The owner is a
// slot id rather than a pointer, so a removed component is simply not found at the next lookup.
struct Entry {
    uint32_t id;
    SlotId owner;
    Routine::Handle handle;
    bool dead;
};

struct Scheduler {
    std::vector<Entry> entries;
    uint32_t nextId = 1;
    bool compacting = false;
    // The pools are made first so that they outlive the scheduler: sequences still waiting when
    // the process ends are freed into them.
    Scheduler() { pools(); }
    ~Scheduler() {
        for (auto& e : entries)
            if (e.handle) e.handle.destroy();
    }
};
Scheduler& sched() {
    static Scheduler s;
    return s;
}

bool ownerAlive(const Entry& e) {
    Component* c = lookupComponent(e.owner);
    return c && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Runs the routine to its next wait; returns false when it finished.
bool step(Entry& e) {
    Routine::Handle h = e.handle;
    h.promise().wait = WaitKind::None;
    h.resume();
    // The final suspend keeps a finished frame in memory, so done() may be asked here and
    // compact() can destroy the frame later.
    return !h.done();
}

bool ready(const Entry& e, bool endOfFrame) {
    auto& p = e.handle.promise();
    // Every wait but the end-of-frame one lasts at least until the next frame.
    if (!endOfFrame && p.wait != WaitKind::None && Time::frameCount() <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return !endOfFrame;
        case WaitKind::GameSeconds: return !endOfFrame && Time::time() >= p.until;
        case WaitKind::RealSeconds: return !endOfFrame && Time::unscaledTime() >= p.until;
        // Not held back by the frame check: a wait begun during frame 10's ordinary pass ends in
        // frame 10's end pass.
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::Until: return !endOfFrame && (!p.condition || p.condition());
    }
    return false;
}

void compact() {
    auto& s = sched();
    size_t w = 0;
    for (size_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.dead) {
            if (e.handle) e.handle.destroy();
            continue;
        }
        s.entries[w++] = e;
    }
    s.entries.resize(w);
}

void resume(bool endOfFrame) {
    auto& s = sched();
    // Taken before the loop, so routines started by a body are first looked at in the next pass.
    size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (s.entries[i].dead) continue;
        if (!ownerAlive(s.entries[i])) {
            s.entries[i].dead = true;
            continue;
        }
        if (!ready(s.entries[i], endOfFrame)) continue;
        // The body may start routines (growing the vector): work on a copy of the entry.
        Entry e = s.entries[i];
        bool alive = step(e);
        // Marked through the index, because the body may have moved the vector's storage.
        if (!alive) s.entries[i].dead = true;
    }
    compact();
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole steps: 100 bytes give class 2, a block of 128. A free block therefore
    // fits whichever frame of its class asks next.
    std::size_t cls = (size + kStep - 1) / kStep;
    if (cls < kClasses) {
        auto& pool = pools()[cls];
        if (!pool.empty()) {
            void* p = pool.back();
            pool.pop_back();
            return p;
        }
        return ::operator new(cls * kStep);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t cls = (size + kStep - 1) / kStep;
    if (cls < kClasses) {
        pools()[cls].push_back(p);
        return;
    }
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() {
    log::error("unhandled exception in a timed sequence");
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount();
    // Kept as a point in time: 0.7 seconds asked for at 10.0 end in the first frame whose time is
    // at least 10.7.
    if (kind == WaitKind::GameSeconds) p.until = Time::time() + seconds;
    if (kind == WaitKind::RealSeconds) p.until = Time::unscaledTime() + seconds;
    if (kind == WaitKind::Until) p.condition = std::move(condition);
}

namespace routines {

// Takes the frame over from the Routine. One that finishes without waiting gets no entry and
// returns an empty id; until the push below, stop() and stopOwnedBy() cannot reach the new
// routine.
RoutineId start(SlotId owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto& s = sched();
    uint32_t id = s.nextId++;
    // Zero means no routine, so the counter skips it when it wraps.
    if (s.nextId == 0) s.nextId = 1;
    // Runs at once up to its first wait, as a called function would.
    h.resume();
    if (h.done()) {
        h.destroy();
        return {};
    }
    s.entries.push_back({id, owner, h, false});
    return {id};
}

// Only marks, so a routine resumed by a pass may stop itself: its frame must not be destroyed
// while it is executing.
void stop(RoutineId id) {
    for (auto& e : sched().entries)
        if (e.id == id.value) e.dead = true;
}

void stopOwnedBy(SlotId owner) {
    for (auto& e : sched().entries)
        if (e.owner == owner) e.dead = true;
}

// Marks at once, since the next pass would not notice an object switched off and on again in
// between.
void dropInactive() {
    for (auto& e : sched().entries)
        if (!e.dead && !ownerAlive(e)) e.dead = true;
}

void resumeFrame() { resume(false); }
void resumeEndOfFrame() { resume(true); }

bool running(RoutineId id) {
    for (auto& e : sched().entries)
        if (e.id == id.value) return !e.dead;
    return false;
}

size_t count() {
    size_t n = 0;
    for (auto& e : sched().entries) n += e.dead ? 0 : 1;
    return n;
}

// Destroys the frames immediately, so it must not be called from inside a resumed routine.
void clear() {
    for (auto& e : sched().entries) e.dead = true;
    compact();
}

}  // namespace routines
}  // namespace sw
