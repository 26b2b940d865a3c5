// Whether a frame of the game scene was steady play: it started and ended on the same target,
// after that target's first knife stuck (the frames after a target is built run its objects' first
// steps) and before its last one (which breaks it), with the run going on. Stage changes and the
// run's end build objects; the allocation test and the frame benchmark count only steady frames.
#pragma once
#include <chrono>
#include <cstddef>
#include <thread>

#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
#include "platform/synth/Synth.h"
#include "profile/GameManager.h"

namespace swtest {

struct Play {
    const sw::Circle* target = nullptr;
    size_t stuck = 0;
    int total = 0;
    bool over = true;

    // The run as a frame leaves it.
    static Play now() {
        Play p;
        const sw::GamePlayManager* g = sw::GamePlayManager::instance.get();
        const sw::Circle* c = g ? g->currentCircle.get() : nullptr;
        if (!c) return p;
        p.target = c;
        p.stuck = c->hitedKnife.size();
        p.total = c->totalKnife;
        p.over = sw::GameManager::isGameOver;
        return p;
    }

    static bool steady(const Play& before, const Play& after) {
        if (!before.target || before.target != after.target || before.over || after.over) return false;
        return before.stuck >= 1 && int(after.stuck) < after.total;
    }
};

// A window shows a loaded scene for a while before play begins, and the clips its frames will
// play are rendered meanwhile; a headless run gets there in no time, so it waits for them (at most
// 10 s) before counting.
inline void awaitClips() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sw::clipsPending() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace swtest
