/*
 * Holds the scene table and swaps the world's scene for another one from it. The table is read on
 * the first lookup and answers by name, alias or position. load and loadAsync only note a pending
 * request, which processPending carries out once its frame count has run down; loadNow skips the
 * wait. Both ways end in doLoad, which clears the old scene, builds the new tree and then tells
 * the listeners. Everything lives in one shared state without locks.
 */
#include "platform/runtime/SceneManager.h"

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace sw::scenes {
namespace {
struct Entry {
    std::string name, asset;
};
struct Pending {
    std::string name;
    // Calls of processPending to let pass before the one that loads.
    int framesLeft = 0;
    std::function<void()> onLoaded;
};
struct State {
    std::vector<Entry> entries;
    std::map<std::string, std::string> aliases;
    std::vector<std::string> preload;
    std::string active;
    int activeIndex = -1;
    std::optional<Pending> pending;
    // Ids only grow and the map is ordered by id, so listeners run in the order they were added.
    std::map<int, std::function<void(const std::string&)>> listeners;
    int nextListener = 1;
    bool indexLoaded = false;
};
State& s() {
    static State st;
    return st;
}

std::string canonical(const std::string& name) {
    // Aliases are looked up before scene names, and only one step is followed. An unknown name
    // comes back unchanged, and the search of the entries then rejects it.
    auto it = s().aliases.find(name);
    return it == s().aliases.end() ? name : it->second;
}

void ensureIndex() {
    if (!s().indexLoaded) loadIndex();
}

// The pointer refers into the entries vector, so it is good only until loadIndex next rebuilds the
// table.
const Entry* entry(const std::string& name) {
    ensureIndex();
    std::string c = canonical(name);
    for (auto& e : s().entries)
        if (e.name == c) return &e;
    return nullptr;
}

bool build(const Entry& e, std::vector<std::string>* errors) {
    std::string err;
    const Json* doc = assets::json(e.asset, &err);
    if (!doc) {
        if (errors) errors->push_back(err);
        return false;
    }
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        if (errors) errors->push_back(e.asset + ": a scene needs an \"objects\" array");
        return false;
    }
    for (const Json& node : (*doc)["objects"]) buildTree(node, nullptr, false, e.asset, errors, true);
    return true;
}

bool doLoad(const std::string& name) {
    const Entry* e = entry(name);
    if (!e) {
        log::error("Scene '" + name + "' is not in the scene table");
        return false;
    }
    world().clearScene();
    // Flushed before the build, so that the old scene's removals are not still waiting when the
    // new objects arrive.
    world().flushRemovals();
    // The name is kept as the caller gave it, while the index goes through the alias: loading
    // "Home" gives the active name "Home" and the index of "HomeScene". Both are set before the
    // build, so code that runs during it already sees the new scene.
    s().active = name;
    s().activeIndex = indexOf(name);
    std::vector<std::string> errors;
    // The scene's templates and what they name are read on workers while the tree is built.
    assets::beginReadAhead({e->asset});
    bool ok = build(*e, &errors);
    assets::endReadAhead();
    for (auto& m : errors) log::error(m);
    // Iterates over a copy, because a listener may add or remove listeners. One removed during
    // this loop is still called this time; one added waits for the next load.
    auto listeners = s().listeners;
    for (auto& [id, fn] : listeners) fn(name);
    return ok;
}
}  // namespace

bool loadIndex(const std::string& assetPath, std::vector<std::string>* errors) {
    State& st = s();
    // Set before reading, so a missing or malformed table is reported once and not read again at
    // each lookup. An explicit call still reads it afresh.
    st.indexLoaded = true;
    st.entries.clear();
    st.aliases.clear();
    st.preload.clear();
    auto report = [errors](const std::string& line) {
        if (errors) errors->push_back(line);
        else log::error(line);
    };
    std::string err;
    const Json* doc = assets::json(assetPath, &err);
    if (!doc || !doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        report(doc ? assetPath + ": the scene table needs a \"scenes\" array" : err);
        return false;
    }
    for (const Json& e : (*doc)["scenes"]) {
        // Gives an empty string for a missing key or a value that is not a string, so one
        // emptiness test below covers every bad case.
        auto field = [&e](const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // A bad entry is reported and skipped without failing the load. It takes no index either:
        // if the second of three entries is bad, the third gets index 1.
        if (e.is_object() && !field("name").empty() && !field("asset").empty())
            st.entries.push_back({field("name"), field("asset")});
        else
            report(assetPath + ": bad scene entry " + text::excerpt(e));
    }
    if (st.entries.empty()) report(assetPath + ": the scene table lists no scenes");
    if (doc->contains("aliases") && (*doc)["aliases"].is_object())
        for (auto& [k, v] : (*doc)["aliases"].items())
            if (v.is_string()) st.aliases[k] = v;
    if (doc->contains("preload") && (*doc)["preload"].is_array())
        for (const Json& v : (*doc)["preload"])
            if (v.is_string()) st.preload.push_back(v);
    return !st.entries.empty();
}

const std::string& firstScene() {
    ensureIndex();
    // Static because the function returns a reference, which must outlive the call even when the
    // table is empty.
    static const std::string none;
    return s().entries.empty() ? none : s().entries.front().name;
}

bool exists(const std::string& name) { return entry(name) != nullptr; }

int indexOf(const std::string& name) {
    ensureIndex();
    std::string c = canonical(name);
    for (size_t i = 0; i < s().entries.size(); ++i)
        if (s().entries[i].name == c) return int(i);
    return -1;
}

std::string nameAt(int i) {
    ensureIndex();
    return i >= 0 && size_t(i) < s().entries.size() ? s().entries[i].name : std::string();
}

std::string assetOf(const std::string& name) {
    const Entry* e = entry(name);
    return e ? e->asset : std::string();
}

const std::vector<std::string>& preloaded() {
    ensureIndex();
    return s().preload;
}

bool load(const std::string& name) {
    if (!exists(name)) {
        log::error("Scene '" + name + "' is not in the scene table");
        return false;
    }
    // Overwrites any request still waiting, and the onLoaded of a replaced loadAsync is dropped
    // without being called.
    s().pending = Pending{name, 0, {}};
    return true;
}

bool load(int buildIndex) {
    std::string n = nameAt(buildIndex);
    if (n.empty()) {
        log::error("No scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return load(n);
}

bool loadAsync(const std::string& name, std::function<void()> onLoaded) {
    if (!exists(name)) {
        log::error("Scene '" + name + "' is not in the scene table");
        return false;
    }
    // Requested during frame N's updates, the count goes from 1 to 0 at the end of frame N, and
    // the scene is replaced at the end of frame N+1.
    s().pending = Pending{name, 1, std::move(onLoaded)};
    return true;
}

bool loadNow(const std::string& name) {
    // Forgets a waiting request, which would otherwise replace this scene at a later
    // processPending.
    s().pending.reset();
    return doLoad(name);
}

bool loading() { return s().pending.has_value(); }

const std::string& activeName() { return s().active; }
int activeIndex() { return s().activeIndex; }

int addLoadedListener(std::function<void(const std::string&)> fn) {
    int id = s().nextListener++;
    s().listeners.emplace(id, std::move(fn));
    return id;
}

void removeLoadedListener(int id) { s().listeners.erase(id); }

void processPending() {
    auto& p = s().pending;
    if (!p) return;
    if (p->framesLeft > 0) {
        --p->framesLeft;
        return;
    }
    // Moved out and cleared before loading, so that a load requested by a listener or by onLoaded
    // becomes a new pending request. Resetting afterwards would wipe it out.
    Pending done = std::move(*p);
    p.reset();
    doLoad(done.name);
    if (done.onLoaded) done.onLoaded();
}

bool validateAll(std::vector<std::string>& errors) {
    size_t before = errors.size();
    // Rebuilds the live table, so entry pointers taken earlier do not survive a validation.
    loadIndex("Scenes/index", &errors);
    for (const Entry& e : s().entries) {
        std::vector<std::string> errs;
        const Json* doc = assets::json(e.asset, nullptr);
        if (!doc) {
            errors.push_back(e.asset + ": scene asset missing or not JSON");
            continue;
        }
        // Build detached as prototypes so nothing runs, then drop them.
        if (doc->is_object() && doc->contains("objects") && (*doc)["objects"].is_array()) {
            for (const Json& node : (*doc)["objects"]) {
                SceneObject* o = buildTree(node, nullptr, true, e.asset, &errs, false);
                if (o) world().destroyImmediate(o);
            }
        } else {
            errs.push_back(e.asset + ": a scene needs an \"objects\" array");
        }
        errors.insert(errors.end(), errs.begin(), errs.end());
    }
    for (auto& [alias, target] : s().aliases)
        if (!entry(target)) errors.push_back("Scenes/index: alias '" + alias + "' names an unknown scene");
    for (const std::string& name : s().preload)
        if (!entry(name)) errors.push_back("Scenes/index: preload names an unknown scene '" + name + "'");
    // Compares with the count on entry, so errors the caller had already collected do not make
    // this fail.
    return errors.size() == before;
}

// Leaves the table loaded, since it comes from assets and not from the run. nextListener also
// keeps counting, so removing an id from before the reset cannot hit a newer listener.
void reset() {
    State& st = s();
    st.pending.reset();
    st.active.clear();
    st.activeIndex = -1;
    st.listeners.clear();
}

}  // namespace sw::scenes
