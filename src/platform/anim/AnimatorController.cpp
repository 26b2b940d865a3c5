/*
 * Turns a controller document into ControllerData, checking it on the way and replacing state
 * names with indexes. parseController reads the parameters first, then each layer; readLayer reads
 * the states before the default and the transitions, since those look names up. Each reader stops
 * at the first problem and returns false, and its caller puts its own position in front of the
 * message. Finished controllers are kept in a cache keyed by path, which loadController reads.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimAssets.h"

namespace sw::anim {
namespace {

using nlohmann::json;

bool readState(const json& j, State& s, std::string& err) {
    if (!onlyKeys(j, {"name", "loop", "length", "speed", "tracks"}, err)) return false;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        err = "name: missing";
        return false;
    }
    s.name = j["name"].get<std::string>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) { err = "loop: expected true or false"; return false; }
        s.loop = j["loop"].get<bool>();
    }
    if (j.contains("speed")) {
        if (!j["speed"].is_number() || j["speed"].get<float>() <= 0) { err = "speed: expected a number above 0"; return false; }
        s.speed = j["speed"].get<float>();
    }
    if (j.contains("tracks") && !readTracks(j["tracks"], "tracks", s.tracks, err)) return false;
    // Without an explicit length the state lasts as long as its longest track: tracks ending at
    // 0.4 and 0.9 seconds give 0.9.
    float last = 0;
    for (const Track& t : s.tracks) last = std::max(last, t.end());
    s.length = last;
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0) { err = "length: expected seconds"; return false; }
        // The authored length wins even when shorter than the tracks; with 0.5 in that case, keys
        // after 0.5 seconds are not reached.
        s.length = j["length"].get<float>();
    }
    // Checked once both sources of the length are in, because wrapping the time needs a positive
    // length. A state that holds may have length 0, as a pose of one key does.
    if (s.loop && s.length <= 0) {
        err = "length: a looping state needs a length above 0";
        return false;
    }
    return true;
}

bool readCondition(const json& j, const ControllerData& c, Condition& out, std::string& err) {
    if (!onlyKeys(j, {"trigger", "bool", "is"}, err)) return false;
    // Equal answers mean both keys or neither, so this lets through exactly one of them.
    if (j.contains("trigger") == j.contains("bool")) {
        err = "expected {\"trigger\": name} or {\"bool\": name, \"is\": true|false}";
        return false;
    }
    const json& name = j.contains("trigger") ? j["trigger"] : j["bool"];
    if (!name.is_string()) { err = "expected a parameter name"; return false; }
    out.parameter = name.get<std::string>();
    out.kind = j.contains("trigger") ? ParamKind::Trigger : ParamKind::Bool;
    // Needs c.parameters to be filled already, so a misspelt or wrongly typed parameter fails at
    // load instead of giving a transition that can never hold.
    auto it = c.parameters.find(out.parameter);
    if (it == c.parameters.end()) {
        err = "\"" + out.parameter + "\" is not a parameter";
        return false;
    }
    if (it->second != out.kind) {
        err = "\"" + out.parameter + "\" is a " + (it->second == ParamKind::Bool ? "bool" : "trigger");
        return false;
    }
    // When left out, "is" stays true, so {"bool": "show"} waits for show to be set.
    if (j.contains("is")) {
        if (out.kind != ParamKind::Bool || !j["is"].is_boolean()) { err = "is: only true or false, for bools"; return false; }
        out.is = j["is"].get<bool>();
    }
    return true;
}

bool readTransition(const json& j, const ControllerData& c, const Layer& layer, Transition& t, std::string& err) {
    if (!onlyKeys(j, {"from", "to", "when", "exitTime"}, err)) return false;
    // Resolves a state name to its index in the layer, whose states must be complete by now. "*"
    // gives -1 for "from" alone; for "to" it is looked up like any other name. A failed lookup
    // also leaves -1 in out, so the return value has to be checked to tell the two apart.
    auto stateIndex = [&](const char* key, bool anyOk, int& out) {
        if (!j.contains(key) || !j[key].is_string()) {
            err = std::string(key) + ": missing (a state name" + (anyOk ? " or \"*\")" : ")");
            return false;
        }
        std::string name = j[key].get<std::string>();
        if (anyOk && name == "*") {
            out = -1;
            return true;
        }
        out = layer.find(name);
        if (out < 0) err = std::string(key) + ": no state \"" + name + "\"";
        return out >= 0;
    };
    if (!stateIndex("from", true, t.from) || !stateIndex("to", false, t.to)) return false;
    if (j.contains("when")) {
        if (!j["when"].is_array()) { err = "when: expected a list of conditions"; return false; }
        for (size_t i = 0; i < j["when"].size(); ++i) {
            Condition cond;
            if (!readCondition(j["when"][i], c, cond, err)) {
                // Positions pile up from the inside out, ending in a message such as:
                // layers[0].transitions[2].when[1]: "go" is not a parameter.
                err = "when[" + std::to_string(i) + "]: " + err;
                return false;
            }
            t.when.push_back(cond);
        }
    }
    if (j.contains("exitTime")) {
        // Negative values are refused because a negative exitTime means that there is none.
        if (!j["exitTime"].is_number() || j["exitTime"].get<float>() < 0) { err = "exitTime: expected a fraction of the state"; return false; }
        t.exitTime = j["exitTime"].get<float>();
    }
    // With neither, Animator::holds would have nothing to test and the state would be left on its
    // first step.
    if (t.when.empty() && t.exitTime < 0) {
        err = "a transition needs conditions (when) or an exitTime";
        return false;
    }
    return true;
}

bool readLayer(const json& j, ControllerData& c, Layer& layer, std::string& err) {
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        err = "states: expected a non-empty list";
        return false;
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) { err = "name: expected a string"; return false; }
        layer.name = j["name"].get<std::string>();
    }
    for (size_t i = 0; i < j["states"].size(); ++i) {
        State s;
        if (!readState(j["states"][i], s, err)) {
            err = "states[" + std::to_string(i) + "]." + err;
            return false;
        }
        // find returns the first match, so a second state of the same name could never be reached.
        if (layer.find(s.name) >= 0) {
            err = "states[" + std::to_string(i) + "].name: \"" + s.name + "\" twice";
            return false;
        }
        layer.states.push_back(std::move(s));
    }
    // Without a default, initial stays 0, the first state in the list.
    if (j.contains("default")) {
        if (!j["default"].is_string() || layer.find(j["default"].get<std::string>()) < 0) {
            err = "default: not one of the states";
            return false;
        }
        layer.initial = layer.find(j["default"].get<std::string>());
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) { err = "transitions: expected a list"; return false; }
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            Transition t;
            if (!readTransition(j["transitions"][i], c, layer, t, err)) {
                err = "transitions[" + std::to_string(i) + "]." + err;
                return false;
            }
            layer.transitions.push_back(std::move(t));
        }
    }
    return true;
}

// Built on first use, so it does not depend on the order in which static objects are set up.
AssetCache<ControllerData>& cache() {
    static AssetCache<ControllerData> c(parseController);
    return c;
}

}  // namespace

int Layer::find(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

bool parseController(const json& doc, ControllerData& out, std::string& err) {
    // Without "layers" the document itself is read as the single layer, which is why the two forms
    // allow different top-level keys.
    bool inline1 = !doc.contains("layers");
    if (!onlyKeys(doc, inline1 ? std::initializer_list<const char*>{"parameters", "relative", "name", "default", "states", "transitions", "comment"}
                               : std::initializer_list<const char*>{"parameters", "relative", "layers", "comment"},
                  err))
        return false;
    // Filled on the side and moved to out at the end, so a failed parse leaves out as it was. The
    // path is carried over because that move replaces the whole object.
    ControllerData c;
    c.path = out.path;
    if (doc.contains("relative")) {
        if (!doc["relative"].is_boolean()) { err = "relative: expected true or false"; return false; }
        c.relative = doc["relative"].get<bool>();
    }
    if (doc.contains("parameters")) {
        const json& p = doc["parameters"];
        if (!p.is_object()) { err = "parameters: expected {name: \"trigger\" | \"bool\"}"; return false; }
        // Has to come before the layers, whose conditions are checked against these names and
        // kinds.
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (it.value() == "trigger") c.parameters[it.key()] = ParamKind::Trigger;
            else if (it.value() == "bool") c.parameters[it.key()] = ParamKind::Bool;
            else {
                err = "parameters." + it.key() + ": expected \"trigger\" or \"bool\"";
                return false;
            }
        }
    }
    if (inline1) {
        Layer layer;
        if (!readLayer(doc, c, layer, err)) return false;
        c.layers.push_back(std::move(layer));
    } else {
        const json& layers = doc["layers"];
        if (!layers.is_array() || layers.empty()) { err = "layers: expected a non-empty list"; return false; }
        for (size_t i = 0; i < layers.size(); ++i) {
            Layer layer;
            // A fresh string per layer: still empty on failure, it shows that the entry was not an
            // object and readLayer never ran.
            std::string e;
            if (!layers[i].is_object() || !readLayer(layers[i], c, layer, e)) {
                err = "layers[" + std::to_string(i) + "]." + (e.empty() ? "expected an object" : e);
                return false;
            }
            c.layers.push_back(std::move(layer));
        }
    }
    out = std::move(c);
    return true;
}

// The cache owns the result. Animator keeps the bare pointer between frames, so the entry has to
// outlive that use.
const ControllerData* loadController(const std::string& path) { return cache().get(path); }

void clearControllerCache() { cache().clear(); }

}  // namespace sw::anim
