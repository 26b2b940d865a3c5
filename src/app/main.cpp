// The game binary: options, saves, modules, the first scene, the frame loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "app/Options.h"
#include "collection/Registration.h"
#include "framework/Registration.h"
#include "gameplay/Registration.h"
#include "home/Registration.h"
#include "outcome/Registration.h"
#include "platform/ads/AdsModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Assets.h"
#include "platform/core/Device.h"
#include "platform/core/HeapStats.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/FrameStats.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/Script.h"
#include "platform/script/ScriptModule.h"
#include "platform/store/DataDir.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "progression/Registration.h"
#include "services/Registration.h"

using namespace sw;

namespace {
// Every library's components, button actions, asset checks and modules, lowest layer first
// (modules then start by their order, and those of equal order as they were added).
void registerEverything() {
    render::registerAll();
    input::registerAll();
    physics::registerAll();
    ui::registerAll();
    anim::registerAll();
    audio::registerAll();
    script::registerAll();
    ads::registerAll();
    profile::registerAll();
    services::registerAll();
    framework::registerAll();
    collection::registerAll();
    progression::registerAll();
    gameplay::registerAll();
    home::registerAll();
    outcome::registerAll();
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = app::parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "spinwood: %s\n%s", error.c_str(), app::usage());
        return 2;
    }
    app::Options& opt = *parsed;
    if (opt.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("spinwood %s\n", SPINWOOD_VERSION);
        return 0;
    }
    // A bad script is a bad command line: refused before anything starts.
    if (!opt.script.empty() && !script::load(opt.script, error)) {
        std::fprintf(stderr, "spinwood: %s\n", error.c_str());
        return 2;
    }
    // An installed binary reads the assets installed beside it; a build tree's binary, the source tree's.
    if (!opt.assetDir.empty()) assets::setRoot(opt.assetDir);
    else if (auto installed = assets::installedRoot(); !installed.empty()) assets::setRoot(installed);
    if (!std::filesystem::is_directory(assets::root())) {
        std::fprintf(stderr, "spinwood: asset folder not found: %s\n", assets::root().c_str());
        return 2;
    }
    log::info("assets: " + assets::root().string());
    registerEverything();
    // An unseeded run draws its seed here, so that its report can name it.
    if (!opt.seeded) opt.seed = uint64_t(std::random_device{}());
    rnd::seed(opt.seed);

    if (opt.validateAssets) {
        app::Options quiet = opt;
        quiet.headless = true;
        if (!modules::startAll(quiet)) return 2;
        std::vector<std::string> errors;
        // Every problem is printed once, below, and counted.
        log::setQuiet(true);
        int problems = assetcheck::runAll(errors);
        log::setQuiet(false);
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("%zu assets checked, %d problem%s\n", assets::list().size(), problems, problems == 1 ? "" : "s");
        modules::stopAll();
        return problems ? 1 : 0;
    }

    // A game that cannot save must say so before play rather than lose the player's run.
    std::filesystem::path dataDir = opt.dataDir.empty() ? defaultDataDir() : std::filesystem::path(opt.dataDir);
    if (!ensureDir(dataDir)) {
        std::fprintf(stderr, "spinwood: cannot keep saves in %s\n", dataDir.c_str());
        return 2;
    }
    log::setFile(dataDir / "spinwood.log");
    setDataDir(dataDir);
    // The store opens while the window does; its first reader waits for it.
    auto saving = std::make_shared<bool>(false);
    openPrefsAside([dataDir, saving] { return openSqlitePrefs(dataDir, saving.get()); });

    // A module that refuses the run (an unknown bot, a window that cannot open) stops it before play.
    if (!modules::startAll(opt)) return 2;
    prefs();  // waits for the store
    if (!*saving) {
        std::fprintf(stderr, "spinwood: cannot keep saves in %s\n", dataDir.c_str());
        modules::stopAll();
        return 2;
    }
    std::string first = opt.scene.empty() ? scenes::firstScene() : opt.scene;
    if (first.empty() || !scenes::loadNow(first)) {
        std::fprintf(stderr, "spinwood: cannot start scene '%s'\n", first.c_str());
        modules::stopAll();
        return 2;
    }
    engine::RunOptions run;
    run.headless = opt.headless;
    run.maxFrames = opt.frames;
    run.maxSeconds = opt.seconds;
    run.fixedFrameTime = !opt.record.empty();
    int code = engine::run(run);
    if (opt.stats) {
        const std::string line = engine::formatStats(engine::frameStats());
        std::printf("stats: %s\n", line.c_str());
        log::info("frame stats: " + line);
        const std::string heap = formatHeap(heapStats());
        std::printf("stats: %s\n", heap.c_str());
        log::info(heap);
    }
    // A window's screenshot is the window as drawn, letterbox bars included.
    if (!modules::writeArtefacts(opt)) code = code ? code : 1;
    modules::stopAll();
    return code;
}
