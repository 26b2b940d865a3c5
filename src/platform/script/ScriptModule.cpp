// The script module of the game binary: replays `--script FILE` through the frame loop.
#include <memory>

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/script/ScriptPlayer.h"

namespace sw::script {
namespace {

std::unique_ptr<ScriptPlayer> g_player;

bool start(const LaunchOptions& opt) {
    if (opt.script.empty() || opt.validateAssets) return true;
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

void stop() {
    if (!g_player) return;
    engine::removeSystem(g_player.get());
    g_player.reset();
}

// A headless run whose script could not do a step fails (exit 1), after its other artefacts.
bool report(const LaunchOptions&) {
    if (!g_player) return true;
    const ScriptPlayer& p = *g_player;
    if (!p.finished())
        log::warning("Script " + p.script().name + ": the run ended after " + std::to_string(p.played()) + " of " +
                     std::to_string(p.script().steps.size()) + " steps");
    if (p.failures()) log::error("Script " + p.script().name + ": " + std::to_string(p.failures()) + " step(s) failed");
    return p.failures() == 0;
}

[[maybe_unused]] const bool registered = modules::add({
    .name = "script",
    // After input (10) and the user-interface controls (20) it drives.
    .order = 30,
    .start = start,
    .stop = stop,
    .writeArtefacts = report,
});

}  // namespace
}  // namespace sw::script
