/*
 * Reads authored JSON tracks into Track lists and samples them by time. Each list entry is
 * checked, split into one track per axis for position and scale, and filled key by key. The inner
 * readers describe only the problem, and each caller puts its own place in front, so a message
 * grows into "tracks[2].keys[1][0]: ...". Sampling relies on the time order that reading enforces.
 */
#include "platform/anim/AnimTrack.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimProperty.h"

namespace sw::anim {
namespace {

using nlohmann::json;

// Longest authored key time; a guard against typos such as 40 for 0.4.
constexpr float kMaxSeconds = 60.0f;

bool readNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// One axis of a vector value: [x, y(, z)] or, for scale, a single number for both axes.
bool readAxis(const json& v, int axis, bool uniformOk, float& out, std::string& err) {
    if (v.is_number() && uniformOk) return readNumber(v, out);
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
        err = uniformOk ? "expected a number or [x, y]" : "expected [x, y] or [x, y, z]";
        return false;
    }
    // A key [x, y] has no third number and reads as z 0. This matters when another key of the
    // track gives z: beside [1, 2, 5], the key [1, 2] puts z at 0.
    if (axis >= int(v.size())) {
        out = 0;
        return true;
    }
    if (!readNumber(v[axis], out)) {
        err = "expected numbers";
        return false;
    }
    return true;
}

bool readValue(const json& v, ValueKind kind, Value& out, std::string& err) {
    switch (kind) {
        case ValueKind::Number:
            if (!readNumber(v, out.number)) { err = "expected a number"; return false; }
            return true;
        case ValueKind::Flag:
            if (!v.is_boolean()) { err = "expected true or false"; return false; }
            out.number = v.get<bool>() ? 1.0f : 0.0f;
            return true;
        case ValueKind::Text:
            if (!v.is_string()) { err = "expected a sprite path"; return false; }
            out.text = v.get<std::string>();
            return true;
    }
    return false;
}

bool readEase(const json& j, Ease& ease, bool& step, std::string& err) {
    if (!j.is_string()) { err = "expected an ease name"; return false; }
    std::string name = j.get<std::string>();
    // "step" is not a curve, so it is told through the flag and ease keeps its value.
    if (name == "step") {
        step = true;
        return true;
    }
    // Clears a step taken over from the track, so a key with a named ease moves smoothly even in a
    // track marked "step".
    step = false;
    if (!easeFromName(name, ease)) {
        err = "unknown ease \"" + name + "\" (linear, inSine, outSine, inOutSine, inQuad, outQuad, inOutQuad, "
              "outBack, outBounce, outElastic or step)";
        return false;
    }
    return true;
}

// Reads one authored track into one or more tracks (one per axis of a vector property).
bool readTrack(const json& j, std::vector<Track>& out, std::string& err) {
    if (!j.is_object()) { err = "expected an object"; return false; }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "property" && it.key() != "keys" && it.key() != "ease") {
            err = it.key() + ": unknown field";
            return false;
        }
    std::string target;
    if (j.contains("target")) {
        if (!j["target"].is_string()) { err = "target: expected a child path"; return false; }
        target = j["target"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string()) {
        err = "property: missing (position, scale, rotation, alpha, active, sprite, ...)";
        return false;
    }
    std::string prop = j["property"].get<std::string>();
    std::vector<std::string> names;
    bool uniformOk = false;
    if (prop == "position") names = {"position.x", "position.y", "position.z"};
    else if (prop == "scale") names = {"scale.x", "scale.y"}, uniformOk = true;
    else names = {prop};
    std::vector<const Property*> props;
    for (const std::string& n : names) {
        // The name must be known by now: a module that adds a property has to do so before tracks
        // using it are read. The lookup also supplies the kind that decides how the key values are
        // read.
        const Property* p = findProperty(n);
        if (!p) { err = "property: unknown \"" + n + "\""; return false; }
        props.push_back(p);
    }
    Ease trackEase = Ease::Linear;
    bool trackStep = false;
    if (j.contains("ease") && !readEase(j["ease"], trackEase, trackStep, err)) {
        err = "ease: " + err;
        return false;
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        err = "keys: expected a non-empty list of [seconds, value]";
        return false;
    }
    const json& keys = j["keys"];
    // made, names and props share one index, so entry a is the same axis in all three.
    std::vector<Track> made(names.size());
    for (size_t a = 0; a < names.size(); ++a) {
        made[a].target = target;
        made[a].property = names[a];
        made[a].kind = props[a]->kind;
    }
    float last = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = "keys[" + std::to_string(i) + "]";
        const json& k = keys[i];
        if (!k.is_array() || k.size() < 2 || k.size() > 3) {
            err = at + ": expected [seconds, value] or [seconds, value, ease]";
            return false;
        }
        float t = 0;
        if (!readNumber(k[0], t) || t < 0 || t > kMaxSeconds) {
            err = at + "[0]: expected seconds from 0 to " + std::to_string(int(kMaxSeconds));
            return false;
        }
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2 seconds the value
        // heads for the first key at 1, and from exactly 1 it starts from the second.
        if (i > 0 && t < last) {
            err = at + "[0]: times must not go backwards";
            return false;
        }
        last = t;
        Key key;
        key.time = t;
        // The track's ease is only the starting value; a third element of the key replaces it.
        key.ease = trackEase;
        key.step = trackStep;
        if (k.size() == 3 && !readEase(k[2], key.ease, key.step, err)) {
            err = at + "[2]: " + err;
            return false;
        }
        for (size_t a = 0; a < names.size(); ++a) {
            // Each axis gets its own copy with the same time and ease; only the number differs.
            Key ak = key;
            std::string e;
            bool ok = names.size() > 1 ? readAxis(k[1], int(a), uniformOk, ak.value.number, e)
                                       : readValue(k[1], made[a].kind, ak.value, e);
            if (!ok) {
                err = at + "[1]: " + e;
                return false;
            }
            if (made[a].kind != ValueKind::Number) ak.step = true;
            made[a].keys.push_back(std::move(ak));
        }
    }
    // A position given as [x, y] keeps z out of the animation.
    if (prop == "position") {
        bool anyZ = false;
        // The loop above has checked the shape of each key, so k[1] exists. A single [x, y, z]
        // keeps the z track for the whole list.
        for (const json& k : keys) anyZ = anyZ || (k[1].is_array() && k[1].size() == 3);
        // z is the last of the three names, so the last track is the one to drop.
        if (!anyZ) made.pop_back();
    }
    // Handed over only once the whole track was read, so a bad track adds none of its axes.
    for (Track& t : made) out.push_back(std::move(t));
    return true;
}

}  // namespace

Value Track::at(float t) const {
    if (keys.empty()) return {};
    // These two tests leave only times strictly between the first and the last key, which the
    // search below depends on. They also make a track with one key constant.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. It is neither the first key nor the end of the list, so
    // both it and the key before it can be read.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (a.step || kind != ValueKind::Number || b.time <= a.time) return a.value;
    // With keys of value 0 at 0.2 s and 4 at 0.6 s, t = 0.3 is a quarter of the way, which a
    // linear ease turns into 1. The eased x is not clamped, so a curve that leaves 0 to 1 carries
    // the value past the keys.
    float x = ease(a.ease, (t - a.time) / (b.time - a.time));
    Value v;
    v.number = a.value.number + (b.value.number - a.value.number) * x;
    return v;
}

bool readTracks(const nlohmann::json& list, const std::string& where, std::vector<Track>& out, std::string& err) {
    if (!list.is_array()) {
        err = where + ": expected a list of tracks";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        std::string e;
        if (!readTrack(list[i], out, e)) {
            err = where + "[" + std::to_string(i) + "]." + e;
            // Tracks read before the bad one stay in out, so a caller that gets false should not
            // use the list.
            return false;
        }
    }
    return true;
}

// Goes by kind and not by name, so any property with text values is listed. Empty texts are
// skipped, as the sprite property takes them to mean no change; repeated paths are kept.
void spritesOf(const std::vector<Track>& tracks, std::vector<std::string>& out) {
    for (const Track& t : tracks)
        if (t.kind == ValueKind::Text)
            for (const Key& k : t.keys)
                if (!k.value.text.empty()) out.push_back(k.value.text);
}

}  // namespace sw::anim
