/*
 * Gives a finished run a default ending: unless a handler is already set, the game scene is loaded
 * anew after a short delay. A module added during static initialisation installs it at start-up.
 */
#include "outcome/RunEndFallback.h"

#include "gameplay/GamePlayManager.h"
#include "gameplay/RunSeams.h"
#include "platform/core/Log.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"

namespace sw::outcome {

void installRunEndFallback() {
    // A handler installed earlier wins, so a second call changes nothing either.
    if (RunSeams::continueGameOver) return;
    RunSeams::continueGameOver = [](GamePlayManager& controller) {
        log::info("Run over: a fresh run starts in " + std::to_string(kRestartDelay) + " s");
        controller.invoke(kRestartDelay, [] { scenes::load("GameScene"); });
    };
}

namespace {
// The initialiser does the work by adding the module; nothing reads the value.
const bool registered [[maybe_unused]] = modules::add({"run-end-fallback", 500,
                                                      [](const LaunchOptions&) {
                                                          installRunEndFallback();
                                                          return true;
                                                      },
                                                      {}, {}});
}  // namespace

}  // namespace sw::outcome
