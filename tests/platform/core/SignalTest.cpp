// Signals: listeners in connection order, changes of the listener set during an emit, lifetimes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Signal.h"

using sw::Signal;

// The connection b ends with the inner block and a with its reset, so the second emit reaches a
// alone and the third reaches nobody.
TEST(Signal, ListenersHearEachEmitInConnectionOrderUntilTheirConnectionGoes) {
    Signal<int, const std::string&> changed;
    std::vector<std::string> heard;
    auto a = changed.connect([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    {
        auto b = changed.connect([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
        changed.emit(1, "x");
        EXPECT_EQ(changed.listeners(), 2u);
    }
    changed.emit(2, "y");
    a.reset();
    changed.emit(3, "z");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "a2y"}));
    EXPECT_EQ(changed.listeners(), 0u);
    EXPECT_FALSE(a);
}

// In the first emit, first drops second before its turn and adds late, which has to wait; then
// self runs and leaves. The second emit reaches first and late.
TEST(Signal, ListenersMayJoinAndLeaveDuringAnEmit) {
    Signal<> tick;
    std::vector<std::string> heard;
    // Declared ahead of the first listener, whose lambda holds them by reference.
    Signal<>::Connection late, second;
    auto first = tick.connect([&] {
        heard.push_back("first");
        second.reset();  // one not yet called in this emit is skipped
        if (!late) late = tick.connect([&] { heard.push_back("late"); });
    });
    second = tick.connect([&] { heard.push_back("second"); });
    // The lambda resets its own connection, so that object is made empty first and assigned
    // afterwards.
    auto self = std::make_unique<Signal<>::Connection>();
    *self = tick.connect([&] {
        heard.push_back("self");
        self->reset();  // leaves while it runs
    });
    tick.emit();
    tick.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "self", "first", "late"}));
}

TEST(Signal, ARequestPassedByReferenceCarriesTheAnswerBack) {
    struct Request {
        int asked = 0;
        bool taken = false;
    };
    // The argument type is a reference, so listeners and emitter work on the same object; by value
    // the answer would be lost in a copy.
    Signal<Request&> requested;
    auto bystander = requested.connect([](Request&) {});
    auto taker = requested.connect([](Request& r) { r.taken = r.asked > 0; });
    Request yes{3}, no{0};
    requested.emit(yes);
    requested.emit(no);
    EXPECT_TRUE(yes.taken);
    EXPECT_FALSE(no.taken);
}

TEST(Signal, ALifelongListenerGoesWithItsSignalAndAConnectionMayOutliveIt) {
    int heard = 0;
    Signal<>::Connection outliving;
    {
        auto owned = std::make_unique<Signal<>>();
        // The result of listen is not kept, yet the listener stays, whereas one added by connect
        // leaves when its connection goes.
        owned->listen([&] { ++heard; });
        outliving = owned->connect([&] { ++heard; });
        owned->emit();
        EXPECT_EQ(owned->listeners(), 2u);
    }
    EXPECT_EQ(heard, 2);
    // The end of the signal empties the connection, so it tests false before any reset.
    EXPECT_FALSE(outliving);
    outliving.reset();  // harmless after the signal went
}

#if SW_ASSERTS_ON
TEST(Signal, ASignalDestroyedByItsOwnListenerIsAProgrammerError) {
    // The statement runs in a child process that is expected to die, so the delete does not touch
    // this one. The text must appear in the child's error output.
    EXPECT_DEATH(
        {
            auto* owner = new Signal<>();
            owner->listen([owner] { delete owner; });
            owner->emit();
        },
        "a Signal destroyed by one of its listeners while it emits");
}
#endif
