#include "platform/render/DrawList.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/DisplaySettings.h"
#include "platform/core/Assets.h"
#include "platform/scene/Fields.h"

namespace sw::render {
namespace {

struct SourceEntry {
    int id;
    std::string name;
    int order;
    DrawSource fn;
};
std::vector<SourceEntry>& sources() {
    static std::vector<SourceEntry> s;
    return s;
}
int g_nextSource = 1;
DrawList g_last;
PlacementResolver g_resolver;

}  // namespace

int layerOf(const DrawItem& item) {
    return std::visit([](const auto& i) { return i.layer; }, item);
}
int orderOf(const DrawItem& item) {
    return std::visit([](const auto& i) { return i.order; }, item);
}
Space spaceOf(const DrawItem& item) {
    return std::visit([](const auto& i) { return i.space; }, item);
}

std::vector<size_t> DrawList::drawOrder() const {
    std::vector<size_t> idx(items_.size());
    std::iota(idx.begin(), idx.end(), size_t(0));
    std::stable_sort(idx.begin(), idx.end(), [this](size_t a, size_t b) {
        int la = layerOf(items_[a]), lb = layerOf(items_[b]);
        if (la != lb) return la < lb;
        return orderOf(items_[a]) < orderOf(items_[b]);
    });
    return idx;
}

int addDrawSource(std::string name, int order, DrawSource source) {
    int id = g_nextSource++;
    auto& s = sources();
    s.push_back({id, std::move(name), order, std::move(source)});
    std::stable_sort(s.begin(), s.end(), [](const SourceEntry& a, const SourceEntry& b) { return a.order < b.order; });
    return id;
}

void removeDrawSource(int id) {
    std::erase_if(sources(), [id](const SourceEntry& e) { return e.id == id; });
}

void collect(DrawList& out) {
    out.clear();
    auto copy = sources();  // a source may add or remove sources
    for (auto& s : copy)
        if (s.fn) s.fn(out);
}

const DrawList& lastFrame() { return g_last; }
void setLastFrame(DrawList list) { g_last = std::move(list); }

void setPlacementResolver(PlacementResolver resolver) { g_resolver = std::move(resolver); }

Placement placementOf(const SceneObject& obj) {
    if (g_resolver)
        if (auto p = g_resolver(obj)) return *p;
    return {};
}

const DisplaySettings& displaySettings() {
    // Read once per asset root; a missing or broken asset logs once and keeps the defaults.
    static DisplaySettings value;
    static std::filesystem::path readFrom;
    static bool read = false;
    if (!read || readFrom != assets::root()) {
        read = true;
        readFrom = assets::root();
        value = DisplaySettings{};
        std::string err;
        const Json* doc = assets::json("Settings/Display", &err);
        DisplaySettings d;
        if (!doc) log::error(err + "; using the default display settings");
        else if (!fromJson(*doc, d, err, "Settings/Display")) log::error("Settings/Display: " + err + "; using the default display settings");
        else value = std::move(d);
    }
    return value;
}

int sortingLayerIndex(const std::string& name) {
    static std::set<std::string> warned;
    const auto& layers = displaySettings().sortingLayers;
    const std::string& want = name.empty() ? std::string("Default") : name;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == want) return int(i);
    if (want != "Default" && warned.insert(want).second)
        log::warning("unknown sorting layer \"" + want + "\"; drawn as \"Default\"");
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == "Default") return int(i);
    return 0;
}

}  // namespace sw::render
