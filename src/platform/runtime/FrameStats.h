// Frame timing of a run: how long each frame's work took and, in the window, the gaps between
// presents, so stutter can be seen (`--stats`). Recorded into fixed histograms: no allocation.
#pragma once
#include <cstdint>
#include <string>

namespace sw::engine {

struct FrameStats {
    int64_t frames = 0;
    double budgetMs = 0;       // one frame period at the target rate (the latest one)
    // The frame's own work (input to present, its wait for the present left out), milliseconds.
    double workP50 = 0, workP99 = 0, workMax = 0;
    int64_t overBudget = 0;    // frames whose work took longer than the budget
    // Frames whose work took longer than kSpikeMs, leaving out each scene's start (the frame that
    // loads it and its first frame, which runs the new objects' first steps).
    int64_t spikes = 0;
    // Present to present (window runs only; 0 headless), milliseconds.
    double gapP50 = 0, gapP99 = 0, gapMax = 0;
    int64_t lateGaps = 0;      // gaps over 1.5 budgets (a visible hitch)
    bool windowed = false;
};

constexpr double kSpikeMs = 8.0;

// Of the run so far (or the last one).
FrameStats frameStats();
// One line: "frames 4800, budget 12.50 ms; work p50 ..., over 8 ms outside scene starts N;
// present gap p50 ...".
std::string formatStats(const FrameStats& s);

namespace detail {
// The frame loop records here; tests feed it directly.
void resetStats(double budgetMs, bool windowed);
// gapMs 0: no present gap (headless, the first frame); budgetMs 0 keeps the last budget;
// sceneStart: the frame loaded a scene or was a scene's first.
void recordFrame(double workMs, double gapMs, double budgetMs = 0, bool sceneStart = false);
}  // namespace detail

}  // namespace sw::engine
