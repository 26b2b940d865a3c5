// A typed notice with any number of listeners. The sender knows nothing of who listens, so a
// lower folder can tell a higher one of a change (a score, a clash, a faded scene change) without
// including it: data flows down as calls, notices flow up as signals.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

namespace sw {

template <class... Args>
class Signal {
    struct Slot {
        std::function<void(Args...)> fn;
        bool live = true;
    };

public:
    // A listener's hold on the signal: dropping or resetting it ends the listening. Outliving the
    // signal is harmless.
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept = default;
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                reset();
                slot_ = std::move(other.slot_);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { reset(); }

        void reset() {
            if (std::shared_ptr<Slot> s = slot_.lock()) s->live = false;
            slot_.reset();
        }
        explicit operator bool() const { return !slot_.expired(); }

    private:
        friend class Signal;
        explicit Connection(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
        std::weak_ptr<Slot> slot_;
    };

    Signal() = default;
    // A listener must not destroy the signal it is hearing (its owner, say): the emit still reads it.
    ~Signal() { SW_ASSERT(depth_ == 0, "a Signal destroyed by one of its listeners while it emits"); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        if (depth_ == 0) prune();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slots_.push_back(slot);
        return Connection(slot);
    }

    // A listener for the signal's whole life, for an owner wiring up the objects it makes: the
    // signal goes with its object, so the listener should hold handles, never raw pointers.
    void listen(std::function<void(Args...)> fn) { slots_.push_back(std::make_shared<Slot>(Slot{std::move(fn)})); }

    // Calls the listeners in the order they connected. A listener may connect or disconnect
    // others (or itself) while it runs; one connected during the call first hears the next emit.
    void emit(const Args&... args) {
        const size_t count = slots_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> s = slots_[i];
            if (s->live) s->fn(args...);
        }
        if (--depth_ == 0) prune();
    }

    size_t listeners() const {
        size_t n = 0;
        for (const auto& s : slots_) n += s->live;
        return n;
    }

private:
    void prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->live; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int depth_ = 0;
};

}  // namespace sw
