// The drawing module of the game binary: window or headless renderer, screenshot and dump.
#include "platform/render/AssetChecks.h"
#include "platform/render/Dump.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Modules.h"
#include "platform/scene/Fields.h"

namespace sw::render {
namespace {

bool writeArtefacts(const LaunchOptions& opt) {
    bool ok = true;
    if (!opt.screenshot.empty()) ok = writeScreenshot(opt.screenshot) && ok;
    if (!opt.dump.empty()) ok = writeDump(opt.dump) && ok;
    return ok;
}

const Module kModule{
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
};

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    SW_REGISTER_COMPONENT(SpriteRenderer);
    SW_REGISTER_COMPONENT(Camera);
    SW_REGISTER_COMPONENT(ParticleSystem);
    modules::add(kModule);
}

}  // namespace sw::render
