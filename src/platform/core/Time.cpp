/*
 * Keeps the frame clocks in one function-local state, which beginFrame advances and the getters
 * read unchanged until the next frame.
 */
#include "platform/core/Time.h"

namespace sw::Time {
namespace {
struct State {
    double time = 0, unscaled = 0;
    float dt = 0, udt = 0, scale = 1;
    int64_t frames = 0;
};
State& s() {
    static State st;
    return st;
}
}  // namespace

double time() { return s().time; }
double unscaledTime() { return s().unscaled; }
float deltaTime() { return s().dt; }
float unscaledDeltaTime() { return s().udt; }
float timeScale() { return s().scale; }
void setTimeScale(float scale) { s().scale = scale < 0 ? 0 : scale; }
int64_t frameCount() { return s().frames; }

void beginFrame(float unscaledDt) {
    State& st = s();
    st.udt = unscaledDt;
    // Uses the scale set at this moment, so a later setTimeScale shows from the next frame on. A
    // frame of 0.02 s at scale 0.5 adds 0.01 to time and 0.02 to unscaled.
    st.dt = unscaledDt * st.scale;
    st.unscaled += unscaledDt;
    st.time += st.dt;
    ++st.frames;
}

void reset() { s() = State{}; }

}  // namespace sw::Time
