#include "platform/render/DrawList.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <set>
#include <type_traits>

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
    std::shared_ptr<DrawSource> fn;  // shared: a source may remove itself while it runs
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

// Room every kept string gets at once: an item's slot holds whatever comes at its place in the
// next frame, so it must not start small and grow by the frame.
constexpr size_t kStringRoom = 64;

inline void makeRoom(std::string& s) {
    s.clear();
    if (s.capacity() < kStringRoom) s.reserve(kStringRoom);
}

// Resets a kept item to its defaults; its strings keep their buffers. The defaults are copied
// from one kept item of each kind rather than built afresh for every item of every frame.
static_assert(std::is_trivially_copyable_v<SpriteLook>, "a sprite's look is reset by a plain copy");
void reuse(SpriteItem& it) {
    static const SpriteLook fresh{};
    static_cast<SpriteLook&>(it) = fresh;
    makeRoom(it.sprite);
}
void reuse(TextItem& it) {
    static const TextItem fresh{};
    std::string text = std::move(it.text), font = std::move(it.style.font);
    it = fresh;
    makeRoom(text);
    makeRoom(font);
    it.text = std::move(text);
    it.style.font = std::move(font);
}
void reuse(RectItem& it) {
    static const RectItem fresh{};
    it = fresh;
}

template <> std::vector<SpriteItem>& DrawList::spares<SpriteItem>() { return spareSprites_; }
template <> std::vector<TextItem>& DrawList::spares<TextItem>() { return spareTexts_; }
template <> std::vector<RectItem>& DrawList::spares<RectItem>() { return spareRects_; }

template <class T>
T& DrawList::next() {
    if (count_ == items_.size()) {
        std::vector<T>& kept = spares<T>();
        if (kept.empty()) {
            items_.emplace_back(std::in_place_type<T>);
        } else {
            items_.emplace_back(std::in_place_type<T>, std::move(kept.back()));
            kept.pop_back();
        }
    }
    DrawItem& slot = items_[count_++];
    if (!std::holds_alternative<T>(slot)) {
        // Another kind sat here last frame: keep it aside for its storage, take one of this kind.
        std::visit([&](auto& other) {
            using U = std::decay_t<decltype(other)>;
            spares<U>().push_back(std::move(other));
        }, slot);
        std::vector<T>& kept = spares<T>();
        if (kept.empty()) {
            slot.emplace<T>();
        } else {
            slot.emplace<T>(std::move(kept.back()));
            kept.pop_back();
        }
    }
    T& it = std::get<T>(slot);
    reuse(it);
    return it;
}

// Up to n items: n slots, the drawing order's room, and every kind's spares able to take n items
// moved aside. The slots hold sprites and n texts wait among the spares, so neither kind is made
// afresh (with new strings) when it takes a slot. Rects hold no strings: a new one costs nothing.
void DrawList::keepRoom(size_t n) {
    items_.reserve(n);
    while (items_.size() < n) {
        items_.emplace_back(std::in_place_type<SpriteItem>);
        reuse(std::get<SpriteItem>(items_.back()));
    }
    order_.reserve(n);
    spareSprites_.reserve(n);
    spareRects_.reserve(n);
    spareTexts_.reserve(n);
    while (spareTexts_.size() < n) {
        spareTexts_.emplace_back();
        reuse(spareTexts_.back());
    }
}

template SpriteItem& DrawList::next<SpriteItem>();
template TextItem& DrawList::next<TextItem>();
template RectItem& DrawList::next<RectItem>();

const std::vector<size_t>& DrawList::drawOrder() const {
    order_.resize(count_);
    std::iota(order_.begin(), order_.end(), size_t(0));
    // Submission order breaks ties, so a plain sort is stable (and, unlike stable_sort, needs no
    // scratch buffer).
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        int la = layerOf(items_[a]), lb = layerOf(items_[b]);
        if (la != lb) return la < lb;
        int oa = orderOf(items_[a]), ob = orderOf(items_[b]);
        if (oa != ob) return oa < ob;
        return a < b;
    });
    return order_;
}

int addDrawSource(std::string name, int order, DrawSource source) {
    int id = g_nextSource++;
    auto& s = sources();
    s.push_back({id, std::move(name), order, std::make_shared<DrawSource>(std::move(source))});
    std::stable_sort(s.begin(), s.end(), [](const SourceEntry& a, const SourceEntry& b) { return a.order < b.order; });
    return id;
}

void removeDrawSource(int id) {
    std::erase_if(sources(), [id](const SourceEntry& e) { return e.id == id; });
}

void collect(DrawList& out) {
    out.clear();
    // A source may add or remove sources: run over a copy that keeps its storage.
    static std::vector<std::shared_ptr<DrawSource>> pass;
    static int depth = 0;
    std::vector<std::shared_ptr<DrawSource>> nested;
    auto& run = depth == 0 ? pass : nested;
    run.clear();
    for (auto& s : sources()) run.push_back(s.fn);
    ++depth;
    for (auto& fn : run)
        if (fn && *fn) (*fn)(out);
    --depth;
    run.clear();
}

void collectFrame() { collect(g_last); }

const DrawList& lastFrame() { return g_last; }
void keepFrameRoom(size_t n) { g_last.keepRoom(n); }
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
