// Whether a frame of the game scene was steady play: it started and ended on the same target,
// after that target's first knife stuck (the frames after a target is built run its objects' first
// steps) and before its last one (which breaks it), with the run going on. Stage changes and the
// run's end build objects; the allocation test and the frame benchmark count only steady frames.
#pragma once
#include <cstddef>

#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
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

}  // namespace swtest
