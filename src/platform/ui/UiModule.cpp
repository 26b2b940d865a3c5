// The user-interface module: the event system in the frame loop, the canvases' draw source and
// the placement of sprites and particles that sit under a canvas.
#include <cstdint>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Dump.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/System.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiModule.h"

namespace sw::ui {
namespace {

class UiEventSystem final : public System {
public:
    const char* name() const override { return "ui-events"; }
    // Right after the input system (100) has made this frame's pointer events.
    int order() const override { return 110; }
    void pollInput() override {
        for (const input::PointerEvent& e : input::pointerEvents()) processPointer(int(e.phase), e.position);
    }
    // Before the draw system (1000): the scene has settled, so the next walk is taken afresh and
    // then shared by the sprites placed under canvases and the controls' own drawing.
    void render() override;
    void shutdown() override;
};

UiEventSystem& eventSystem() {
    static UiEventSystem s;
    return s;
}

// The walk of the frame being drawn, shared by the draw source and the placement resolver
// (whichever the renderer calls first in a frame builds it).
struct FrameCache {
    int64_t frame = -1;
    UiFrame walk;
    // The walk's node of each object, by its slot index; `filled` lists the entries to clear.
    std::vector<const UiNode*> bySlot;
    std::vector<uint32_t> filled;
};
FrameCache g_cache;
int g_source = 0;
bool g_installed = false;

// The engine was reset: the walk's objects are gone.
void UiEventSystem::shutdown() {
    resetEvents();
    g_cache = {};
}

const FrameCache& currentFrame() {
    if (g_cache.frame != Time::frameCount()) {
        buildFrame(g_cache.walk);
        g_cache.frame = Time::frameCount();
        // Kept batches keep their nodes where they were: the index still holds.
        if (g_cache.walk.held) return g_cache;
        for (uint32_t i : g_cache.filled) g_cache.bySlot[i] = nullptr;
        g_cache.filled.clear();
        for (const UiBatch& b : g_cache.walk.batches)
            for (const UiNode& n : b.nodes) {
                const uint32_t i = n.obj->slotId().index;
                if (i >= g_cache.bySlot.size()) g_cache.bySlot.resize(size_t(i) + 1, nullptr);
                g_cache.bySlot[i] = &n;
                g_cache.filled.push_back(i);
            }
    }
    return g_cache;
}

void UiEventSystem::render() { g_cache.frame = -1; }

void submit(render::DrawList& out) { drawFrame(currentFrame().walk, out); }

std::optional<render::Placement> place(const SceneObject& obj) {
    const FrameCache& c = currentFrame();
    const uint32_t i = obj.slotId().index;
    const UiNode* found = i < c.bySlot.size() ? c.bySlot[i] : nullptr;
    if (!found || found->obj != &obj) return std::nullopt;
    const UiNode& n = *found;
    render::Placement p;
    p.space = render::Space::Screen;
    p.toSpace = n.toScreen * obj.worldMatrix().inverse();
    p.layer = n.layer;
    // Just above the control's own graphic, below its next sibling.
    p.order = n.order + 1;
    p.clip = n.clip;
    return p;
}

const Module kModule{
    .name = "ui",
    // After physics (20).
    .order = 25,
    .start = [](const LaunchOptions&) {
        install();
        return true;
    },
    .stop = [] { uninstall(); },
    .writeArtefacts = {},
};

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    input::registerAll();
    render::registerAll();

    SW_REGISTER_COMPONENT(RectTransform);
    SW_REGISTER_COMPONENT(Canvas);
    SW_REGISTER_COMPONENT(CanvasScaler);
    SW_REGISTER_COMPONENT(CanvasGroup);
    SW_REGISTER_COMPONENT(Image);
    SW_REGISTER_COMPONENT(Label);
    SW_REGISTER_COMPONENT(Button);
    SW_REGISTER_COMPONENT(Toggle);
    SW_REGISTER_COMPONENT(ScrollRect);
    SW_REGISTER_COMPONENT(Mask);
    modules::add(kModule);
}

void install() {
    input::installSystem();
    engine::addSystem(&eventSystem());
    installFocus();
    if (g_installed) return;
    g_installed = true;
    g_source = render::addDrawSource("ui", 100, submit);
    render::setPlacementResolver(place);
    // The dump has no way to take fields back out: add them once per process.
    static const bool dumped [[maybe_unused]] = (render::addDumpObjectFields(describe), true);
}

void uninstall() {
    engine::removeSystem(&eventSystem());
    uninstallFocus();
    if (!g_installed) return;
    g_installed = false;
    render::removeDrawSource(g_source);
    render::setPlacementResolver({});
    g_cache = {};
}

}  // namespace sw::ui
