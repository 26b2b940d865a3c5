// The ads module of the game binary: runs the desktop ads service for every run (`--ads MODE`),
// gives it the frame clock headless, draws its video above everything, and while a video shows
// pauses the game and keeps the frame's input from it.
#include <memory>

#include "nlohmann/json.hpp"
#include "platform/ads/AdsModule.h"
#include "platform/ads/HouseAdvertView.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Dump.h"
#include "platform/runtime/Config.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/System.h"

namespace sw::ads {
namespace {

class AdsSystem final : public System {
public:
    explicit AdsSystem(DesktopAdService& service) : service_(service) {}
    const char* name() const override { return "ads"; }
    // After the input system (100) made the frame's input, before the controls (110) read it.
    int order() const override { return 105; }

    void pollInput() override {
        service_.advance(Time::unscaledTime());
        const DesktopAdService::View v = service_.view();
        if (v.showing != paused_) {
            // The game underneath stands still while the video plays.
            if (v.showing) {
                scale_ = Time::timeScale();
                Time::setTimeScale(0);
            } else {
                Time::setTimeScale(scale_);
            }
            paused_ = v.showing;
        }
        if (!v.showing) return;
        bool close = input::backKeyUp();
        for (const input::PointerEvent& e : input::pointerEvents())
            if (e.phase == input::PointerPhase::Up && closeButtonRect().contains(e.position)) close = true;
        if (close && v.closable) service_.requestClose();
        input::swallowFrame();
    }

    void shutdown() override {
        if (paused_) Time::setTimeScale(scale_);
        paused_ = false;
    }

private:
    DesktopAdService& service_;
    bool paused_ = false;
    float scale_ = 1.0f;
};

std::shared_ptr<DesktopAdService> g_service;
std::unique_ptr<AdsSystem> g_system;
int g_drawSource = 0;
bool g_dumpAdded = false;

nlohmann::ordered_json dumpSection() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (!g_service) return j;
    const DesktopAdService::View v = g_service->view();
    j["mode"] = modeName(g_service->mode());
    j["loaded"] = g_service->IsLoaded();
    j["showing"] = v.showing;
    j["elapsed"] = v.elapsed;
    j["closable"] = v.closable;
    j["rewarded"] = v.rewarded;
    j["videosShown"] = g_service->videosShown();
    return j;
}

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

[[maybe_unused]] const bool registered = modules::add({
    .name = "ads",
    // After the window, input and drawing it uses.
    .order = 40,
    .start = start,
    .stop = stopDesktopService,
    .writeArtefacts = {},
});

}  // namespace

DesktopAdService* startDesktopService(Mode mode, uint64_t seed, DesktopAdService::Clock clock, const AdSettings* settings) {
    stopDesktopService();
    AdSettings chosen;
    if (settings) chosen = *settings;
    else if (const AdSettings* authored = loadConfig<AdSettings>("Settings/Ads")) chosen = *authored;
    else log::warning("Settings/Ads could not be read: the ads service runs on its defaults");
    g_service = std::make_shared<DesktopAdService>(mode, std::move(chosen), seed, clock);
    setService(g_service);
    g_system = std::make_unique<AdsSystem>(*g_service);
    engine::addSystem(g_system.get());
    g_drawSource = render::addDrawSource("ads", 900, [](render::DrawList& out) {
        if (g_service) drawHouseAdvert(g_service->view(), g_service->settings(), g_service->mode(), out);
    });
    if (!g_dumpAdded) {
        g_dumpAdded = true;
        render::addDumpSection("ads", dumpSection);
    }
    return g_service.get();
}

void stopDesktopService() {
    if (g_system) {
        g_system->shutdown();
        engine::removeSystem(g_system.get());
    }
    if (g_drawSource) render::removeDrawSource(g_drawSource);
    g_drawSource = 0;
    setService(nullptr);
    g_system.reset();
    g_service.reset();
}

DesktopAdService* desktopService() { return g_service.get(); }

}  // namespace sw::ads
