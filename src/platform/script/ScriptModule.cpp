// The script module of the game binary: replays `--script FILE` through the frame loop and
// records the run's input with `--record FILE`.
#include <cstdio>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/script/ScriptModule.h"
#include "platform/script/ScriptPlayer.h"
#include "platform/script/ScriptRecorder.h"
#include "platform/runtime/System.h"
#include "platform/ui/UiModule.h"

namespace sw::script {
namespace {

// Owned here, while the engine is given only the raw pointer; stop must therefore take the player
// out of the engine before freeing it.
std::unique_ptr<ScriptPlayer> g_player;
std::unique_ptr<ScriptRecorder> g_recorder;

// Right after the input system (100) has applied the frame's events.
class RecorderFrame final : public System {
public:
    const char* name() const override { return "record"; }
    int order() const override { return 101; }
    void pollInput() override {
        if (g_recorder) g_recorder->endFrame();
    }
};
// A static object, so the pointer given to the engine stays valid after the recorder itself is
// gone.
RecorderFrame g_recorderFrame;

// The recording's header: its seed and the command line that plays it again.
std::string replayHeader(const LaunchOptions& opt) {
    std::string cmd = "spinwood --headless --script " + opt.record + " --seed " + std::to_string(opt.seed);
    if (!opt.scene.empty()) cmd += " --scene " + opt.scene;
    if (opt.startStage > 0) cmd += " --start-stage " + std::to_string(opt.startStage);
    if (opt.untilStage > 0) cmd += " --until-stage " + std::to_string(opt.untilStage);
    // Zero frames is a real limit and is written out; a negative count means none was given. The
    // stage options above differ: zero leaves them out.
    if (opt.frames >= 0) cmd += " --frames " + std::to_string(opt.frames);
    if (opt.seconds >= 0) {
        char s[32];
        // %g keeps the number short: 90 seconds gives "90", where std::to_string would give
        // "90.000000".
        std::snprintf(s, sizeof s, "%g", opt.seconds);
        cmd += std::string(" --seconds ") + s;
    }
    return "Spinwood input recording, seed " + std::to_string(opt.seed) +
           " (saves as they were at the start: replay on a copy of the same data folder, or on fresh saves"
           " when it was recorded on fresh ones)\nReplay: " + cmd + "\nseed " + std::to_string(opt.seed);
}

// The file is opened before anything is hooked up, and a failure clears g_recorder. A set
// g_recorder thus means the listener and the frame system are in place too, which stop relies on.
bool startRecorder(const LaunchOptions& opt) {
    g_recorder = std::make_unique<ScriptRecorder>();
    if (!g_recorder->open(opt.record, replayHeader(opt))) {
        g_recorder.reset();
        return false;
    }
    input::setEventListener([](const input::AppliedEvent& e) {
        // Events are stamped with unscaled time, the clock that a step's `at` is measured on.
        if (g_recorder) g_recorder->record(e, Time::unscaledTime());
    });
    engine::addSystem(&g_recorderFrame);
    return true;
}

// Recording and replaying are independent, and one run may do both. With neither option the module
// starts successfully and adds nothing to the engine.
bool start(const LaunchOptions& opt) {
    if (opt.validateAssets) return true;
    if (!opt.record.empty() && !startRecorder(opt)) return false;
    if (opt.script.empty()) return true;
    std::string error;
    auto parsed = load(opt.script, error);
    if (!parsed) {
        log::error(error);
        return false;
    }
    g_player = std::make_unique<ScriptPlayer>(std::move(*parsed));
    engine::addSystem(g_player.get());
    return true;
}

// Unhooks the listener and the systems before freeing what they use. Both pointers end up null, so
// a second call does nothing.
void stop() {
    if (g_recorder) {
        input::setEventListener({});
        engine::removeSystem(&g_recorderFrame);
        g_recorder.reset();
    }
    if (!g_player) return;
    engine::removeSystem(g_player.get());
    g_player.reset();
}

// A headless run whose script could not do a step fails (exit 1), after its other artefacts.
bool report(const LaunchOptions&) {
    // Reads the live player, so it has to run before stop; without a player it reports success.
    if (!g_player) return true;
    const ScriptPlayer& p = *g_player;
    // Ending early is only a warning: a run that stops after 3 of 5 steps with no failed step
    // still returns true.
    if (!p.finished())
        log::warning("Script " + p.script().name + ": the run ended after " + std::to_string(p.played()) + " of " +
                     std::to_string(p.script().steps.size()) + " steps");
    if (p.failures()) log::error("Script " + p.script().name + ": " + std::to_string(p.failures()) + " step(s) failed");
    return p.failures() == 0;
}

const Module kModule{
    .name = "script",
    // After input (10) and the user-interface controls (25) it drives.
    .order = 35,
    .start = start,
    .stop = stop,
    .writeArtefacts = report,
};

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a repeated or nested call returns at once and the module is
    // added a single time.
    done = true;
    ui::registerAll();
    input::registerAll();
    modules::add(kModule);
}

}  // namespace sw::script
