// When a windowed frame's picture goes to the screen. The frame does its work and its drawing
// first and then waits for its moment, so presents come one period apart whatever each frame's
// work took (waiting before the work instead would pass every change in work on to the gaps).
#pragma once
#include <chrono>
#include <optional>

namespace sw::engine {

class PresentSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // The moment to present the frame that is ready at `now`: one period after the previous
    // present's moment. A frame past it by up to half a period presents at once and the
    // schedule holds (the next gap is shorter); one later than that (a hitch, a minimised window)
    // starts the schedule afresh from `now`, so the frames after it come a full period apart
    // rather than in a rush to catch up. The first frame presents at once.
    Clock::time_point next(Clock::time_point now, Clock::duration period);

private:
    std::optional<Clock::time_point> last_;
};

}  // namespace sw::engine
