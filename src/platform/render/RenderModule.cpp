// The drawing module of the game binary: window or headless renderer, screenshot and dump.
#include "platform/render/AssetChecks.h"
#include "platform/render/Dump.h"
#include "platform/render/RenderLink.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Modules.h"

namespace sw::render {
namespace {

bool writeArtefacts(const LaunchOptions& opt) {
    bool ok = true;
    if (!opt.screenshot.empty()) ok = writeScreenshot(opt.screenshot) && ok;
    if (!opt.dump.empty()) ok = writeDump(opt.dump) && ok;
    return ok;
}

[[maybe_unused]] const bool registered = modules::add({
    .name = "render",
    // Before input (10): the window must exist before anything reads its events.
    .order = 0,
    .start =
        [](const LaunchOptions& opt) {
            registerAssetChecks();
            return start(opt.headless || opt.validateAssets);
        },
    .stop = [] { stop(); },
    .writeArtefacts = writeArtefacts,
});

}  // namespace

// Reading these keeps the component files, and so their registrations, in every binary.
const bool link::renderModule = link::spriteRenderer && link::camera && link::particleSystem && registered;

}  // namespace sw::render
