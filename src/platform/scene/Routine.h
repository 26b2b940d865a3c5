// Timed sequences as C++20 coroutines: a function returning sw::Routine that co_awaits waits.
//   sw::Routine Circle::RelaseAllKnife() { ...; co_await sw::waitSeconds(0.7f); ... }
// Started with Component::startRoutine; resumed by the frame loop on the frame thread.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>

#include "platform/scene/Handle.h"

namespace sw {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

struct RoutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;  // frame in which the wait began
        std::function<bool()> condition;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from a pool so that steady play does not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled).
inline WaitAwaiter waitSeconds(float s) { return {WaitKind::GameSeconds, s, {}}; }
// Seconds of real time (unscaled; virtual when headless).
inline WaitAwaiter waitRealSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
// Until the end of the current frame (after the end-of-frame steps).
inline WaitAwaiter waitEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// One frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Until the condition holds; checked once a frame.
inline WaitAwaiter waitUntil(std::function<bool()> cond) { return {WaitKind::Until, 0, std::move(cond)}; }

// The scheduler; driven by the frame loop.
namespace routines {
RoutineId start(SlotId owner, Routine routine);
void stop(RoutineId id);
void stopOwnedBy(SlotId owner);
// Drops every routine whose owner is gone or whose owner's object is not active in the hierarchy.
void dropInactive();
void resumeFrame();       // after the per-frame steps
void resumeEndOfFrame();  // after the end-of-frame steps
bool running(RoutineId id);
size_t count();
void clear();
}  // namespace routines

}  // namespace sw
