/*
 * Turns the state of the last frame into one JSON document and saves it on request. Other modules
 * first register callbacks, kept in two lists that live as long as the process. A dump then groups
 * the draw list by owning object, walks the world joining each object to what was drawn for it,
 * and runs the callbacks to add their keys.
 */
#include "platform/render/Dump.h"

#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"

namespace sw::render {
namespace {

using OJ = nlohmann::ordered_json;

// Built on first call, so registering works even during static initialisation. A vector keeps
// registration order, which the ordered JSON then shows.
std::vector<std::pair<std::string, std::function<OJ()>>>& sections() {
    static std::vector<std::pair<std::string, std::function<OJ()>>> s;
    return s;
}
std::vector<std::function<void(const SceneObject&, OJ&)>>& objectFields() {
    static std::vector<std::function<void(const SceneObject&, OJ&)>> f;
    return f;
}

// Four decimals: enough to place anything on screen, and dumps of equal runs compare equal.
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }
OJ vec3(Vec3 v) { return OJ::array({round4(v.x), round4(v.y), round4(v.z)}); }
OJ color(Color c) { return OJ::array({round4(c.r), round4(c.g), round4(c.b), round4(c.a)}); }

// What the last frame drew for each object.
struct Drawn {
    std::string text;
    // Borrowed from the last frame's draw list, so it must not outlive that list.
    const SpriteItem* sprite = nullptr;
};

}  // namespace

void addDumpSection(const std::string& name, std::function<OJ()> section) {
    for (auto& [n, fn] : sections())
        if (n == name) {
            // Replaced in place, so the section keeps its original position in the output.
            fn = std::move(section);
            return;
        }
    sections().emplace_back(name, std::move(section));
}

void addDumpObjectFields(std::function<void(const SceneObject&, OJ&)> fields) {
    objectFields().push_back(std::move(fields));
}

OJ dumpFrame() {
    std::map<uint64_t, Drawn> drawn;
    // Index in the high half, generation in the low: index 3, gen 2 gives 0x300000002. An object
    // reusing a slot under a new generation therefore doesn't inherit its predecessor's drawing.
    auto key = [](SlotId id) { return (uint64_t(id.index) << 32) | id.gen; };
    for (const DrawItem& item : lastFrame().items()) {
        if (auto* t = std::get_if<TextItem>(&item); t && t->owner) {
            std::string& s = drawn[key(t->owner.id())].text;
            // An object may draw several texts: "12" then "34" becomes "12\n34".
            if (!s.empty()) s += "\n";
            s += t->text;
        } else if (auto* s = std::get_if<SpriteItem>(&item); s && s->owner) {
            Drawn& d = drawn[key(s->owner.id())];
            // The first sprite drawn for an owner wins; later ones are ignored.
            if (!d.sprite) d.sprite = s;
        }
    }

    OJ doc = OJ::object();
    doc["scene"] = scenes::activeName();
    doc["frame"] = Time::frameCount();
    doc["time"] = round4(Time::time());
    OJ objects = OJ::array();
    world().forEachObject([&](SceneObject& o) {
        if (o.isPrototype()) return;
        OJ e = OJ::object();
        e["path"] = o.path();
        e["name"] = o.name;
        e["active"] = o.activeInHierarchy();
        e["position"] = vec3(o.position());
        e["rotation"] = round4(o.rotation());
        e["scale"] = vec3(o.lossyScale());
        OJ comps = OJ::array();
        for (auto& c : o.components()) {
            const Component& comp = *c;
            // Without a type record of its own, a component is looked up by its C++ type; failing
            // that, "?" holds its place in the list.
            const ComponentType* t = comp.type() ? comp.type() : registry::find(std::type_index(typeid(comp)));
            comps.push_back(t ? t->name : std::string("?"));
        }
        e["components"] = comps;
        auto it = drawn.find(key(o.slotId()));
        if (it != drawn.end() && !it->second.text.empty()) e["text"] = it->second.text;
        // The component's own values take precedence over the draw list, and no fill is written in
        // that case.
        if (auto* sr = o.getComponent<SpriteRenderer>()) {
            e["sprite"] = sr->sprite.path;
            e["color"] = color(sr->color);
        } else if (it != drawn.end() && it->second.sprite) {
            const SpriteItem& s = *it->second.sprite;
            e["sprite"] = s.sprite;
            e["color"] = color(s.color);
            if (s.fill.method != FillMethod::None) e["fill"] = round4(s.fill.amount);
        }
        // Runs after the built-in keys are set, so a callback can read or overwrite them.
        for (auto& f : objectFields()) f(o, e);
        objects.push_back(std::move(e));
    });
    doc["objects"] = std::move(objects);
    OJ prefsDoc = OJ::object();
    for (const Prefs::Entry& p : prefs().entries())
        prefsDoc[p.key] = p.isInt ? OJ(p.intValue) : OJ(p.stringValue);
    doc["prefs"] = std::move(prefsDoc);
    // Sections come last, so one named like a built-in key replaces that value.
    for (auto& [name, fn] : sections())
        if (fn) doc[name] = fn();
    return doc;
}

bool writeDump(const std::filesystem::path& file) {
    // Opening truncates an existing file; if it fails, no dump is built.
    std::ofstream out(file);
    // Saved strings may hold any bytes (another tool, a damaged disk): invalid UTF-8 is replaced.
    if (out) out << dumpFrame().dump(1, ' ', false, OJ::error_handler_t::replace) << "\n";
    if (!out) {
        log::error("cannot write the dump to " + file.string());
        return false;
    }
    log::info("dump written to " + file.string());
    return true;
}

}  // namespace sw::render
