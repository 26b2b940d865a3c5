/*
 * Works out each present's moment from the previous one, which last_ carries between calls.
 */
#include "platform/runtime/PresentSchedule.h"

namespace sw::engine {

PresentSchedule::Clock::time_point PresentSchedule::next(Clock::time_point now, Clock::duration period) {
    if (!last_) return *(last_ = now);
    const Clock::time_point due = *last_ + period;
    if (now <= due) return *(last_ = due);
    // With a 10 ms period, a frame 4 ms late keeps the due time as the base; one 6 ms late makes
    // now the base.
    last_ = now - due > period / 2 ? now : due;
    return now;
}

}  // namespace sw::engine
