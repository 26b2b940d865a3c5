// The ads module of the game binary: runs the desktop ads service for every run (`--ads MODE`),
// on the frame clock headless and on the wall clock in the window.
#include "platform/ads/AdsModule.h"
#include "platform/ads/DesktopAds.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Modules.h"

namespace sw::ads {
namespace {

bool start(const LaunchOptions& opt) {
    if (opt.validateAssets) return true;
    Mode mode = Mode::Watch;
    if (!parseMode(opt.ads, mode)) {
        log::error("Unknown ads mode \"" + opt.ads + "\" (watch, reward, skip, nofill)");
        return false;
    }
    startDesktopService(mode, opt.seed, opt.headless ? DesktopAdService::Clock::Frames : DesktopAdService::Clock::Wall);
    return true;
}

const Module kModule{
    .name = "ads",
    // After the window, input and drawing it uses.
    .order = 40,
    .start = start,
    .stop = stopDesktopService,
    .writeArtefacts = {},
};

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    input::registerAll();
    render::registerAll();
    modules::add(kModule);
}

}  // namespace sw::ads
