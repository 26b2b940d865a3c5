/*
 * Feeds a list of timed steps into the running program as input. On each call pollInput() compares
 * the unscaled clock with the step at the cursor next_ and hands the due ones to perform(), which
 * queues raw pointer and key events or goes through the user interface's automation calls. The
 * cursor only moves forward until shutdown() rewinds it.
 */
#include "platform/script/ScriptPlayer.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Automation.h"

namespace sw::script {

namespace {
// Step times are written in decimals; a frame's clock sums float steps (1/80 s) and may land a
// hair short of the written time.
constexpr double kTimeSlack = 1e-4;
}  // namespace

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)) {}

void ScriptPlayer::pollInput() {
    // Steps run strictly in list order: one with an earlier time listed behind a later one waits
    // for it. All that are due run in this one call.
    const double now = Time::unscaledTime();
    while (next_ < script_.steps.size() && script_.steps[next_].at <= now + kTimeSlack) perform(script_.steps[next_++]);
}

void ScriptPlayer::shutdown() {
    next_ = 0;
    failures_ = 0;
}

void ScriptPlayer::perform(const Step& s) {
    using input::PointerPhase;
    switch (s.action) {
        case Action::Wait:
            break;
        case Action::Tap:
            ui::tapAt(s.point);
            break;
        case Action::Press:
            input::injectPointer(PointerPhase::Down, s.point);
            break;
        case Action::Move:
            input::injectPointer(PointerPhase::Move, s.point);
            break;
        case Action::Release:
            input::injectPointer(PointerPhase::Up, s.point);
            break;
        case Action::Click:
            if (!ui::tap(s.path)) {
                ++failures_;
                log::error("Script " + script_.name + ", " + describe(s) + ": cannot click \"" + s.path +
                           "\" (no such control on screen, or covered)");
            }
            break;
        case Action::Key:
            // A motion that is neither Up nor Down passes both tests and sends a whole keystroke,
            // press first.
            if (s.motion != KeyMotion::Up) input::injectKey(s.key, true);
            if (s.motion != KeyMotion::Down) input::injectKey(s.key, false);
            break;
    }
}

}  // namespace sw::script
