#include "platform/render/DrawList.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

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

int sortingLayerIndex(const std::string& name) {
    static std::map<std::string, int> table;
    static std::set<std::string> warned;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        std::string err;
        const auto* doc = assets::json("Settings/Display", &err);
        if (doc && doc->contains("sortingLayers") && (*doc)["sortingLayers"].is_array()) {
            int i = 0;
            for (const auto& n : (*doc)["sortingLayers"])
                if (n.is_string()) table[n.get<std::string>()] = i++;
        } else {
            log::warning("Settings/Display: no \"sortingLayers\" list; every sorting layer draws as \"Default\"");
        }
        if (!table.count("Default")) table["Default"] = 0;
    }
    if (name.empty()) return table["Default"];
    if (auto it = table.find(name); it != table.end()) return it->second;
    if (warned.insert(name).second)
        log::warning("unknown sorting layer \"" + name + "\"; drawn as \"Default\"");
    return table["Default"];
}

}  // namespace sw::render
