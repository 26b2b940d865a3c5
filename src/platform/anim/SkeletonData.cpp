/*
 * Turns a skeleton's JSON document into a SkeletonData and shares the results through one cache,
 * asked by path. loadSkeleton goes to that cache, which is built around parseSkeleton; parsing
 * reads the parts in order through readPart, then the tracks, then the length. A failure returns
 * false with a message that names the field, and parseSkeleton adds the part's index in front. The
 * document is built up in a local value, so the caller's data is replaced only on success.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimAssets.h"

namespace sw::anim {
namespace {

using nlohmann::json;

// Takes from minSize to 3 numbers and leaves the absent ones at 0, so [5, 7] gives (5, 7, 0). out
// is written only after every element has passed.
bool readVec(const json& j, int minSize, Vec3& out) {
    if (!j.is_array() || int(j.size()) < minSize || j.size() > 3) return false;
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// s holds just the parts read so far, so both lookups here see earlier parts alone. That keeps
// names unique and puts a parent's index below its child's, which rules out cycles. Absent
// optional keys keep PartSetup's defaults.
bool readPart(const json& j, const SkeletonData& s, PartSetup& p, std::string& err) {
    if (!onlyKeys(j, {"name", "parent", "sprite", "size", "position", "rotation", "scale", "alpha", "active"}, err)) return false;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        err = "name: missing";
        return false;
    }
    p.name = j["name"].get<std::string>();
    if (s.find(p.name) >= 0) { err = "name: \"" + p.name + "\" twice"; return false; }
    if (j.contains("parent")) {
        // A failed lookup leaves -1 in p.parent, the same value as having no parent, so it must be
        // rejected here.
        if (!j["parent"].is_string() || (p.parent = s.find(j["parent"].get<std::string>())) < 0) {
            err = "parent: not the name of an earlier part";
            return false;
        }
    }
    if (j.contains("sprite")) {
        if (!j["sprite"].is_string()) { err = "sprite: expected a sprite path"; return false; }
        p.sprite = j["sprite"].get<std::string>();
    }
    Vec3 v;
    if (j.contains("size")) {
        // readVec also accepts three numbers, hence the separate check for exactly two.
        if (!readVec(j["size"], 2, v) || j["size"].size() != 2 || v.x < 0 || v.y < 0) { err = "size: expected [w, h]"; return false; }
        p.size = {v.x, v.y};
    }
    if (j.contains("position")) {
        if (!readVec(j["position"], 2, p.position)) { err = "position: expected [x, y] or [x, y, z]"; return false; }
    }
    if (j.contains("scale")) {
        if (j["scale"].is_number()) p.scale = {j["scale"].get<float>(), j["scale"].get<float>()};
        else if (readVec(j["scale"], 2, v) && j["scale"].size() == 2) p.scale = {v.x, v.y};
        else { err = "scale: expected a number or [sx, sy]"; return false; }
    }
    if (j.contains("rotation")) {
        if (!j["rotation"].is_number()) { err = "rotation: expected degrees"; return false; }
        p.rotation = j["rotation"].get<float>();
    }
    if (j.contains("alpha")) {
        if (!j["alpha"].is_number() || j["alpha"].get<float>() < 0 || j["alpha"].get<float>() > 1) {
            err = "alpha: expected 0 to 1";
            return false;
        }
        p.alpha = j["alpha"].get<float>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) { err = "active: expected true or false"; return false; }
        p.active = j["active"].get<bool>();
    }
    return true;
}

AssetCache<SkeletonData>& cache() {
    static AssetCache<SkeletonData> c(parseSkeleton);
    return c;
}

}  // namespace

int SkeletonData::find(const std::string& part) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == part) return int(i);
    return -1;
}

bool parseSkeleton(const json& doc, SkeletonData& out, std::string& err) {
    if (!onlyKeys(doc, {"length", "parts", "tracks", "comment"}, err)) return false;
    SkeletonData s;
    // The path arrives through out and has to be carried over, because the final move replaces all
    // of out.
    s.path = out.path;
    if (!doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty()) {
        err = "parts: expected a non-empty list";
        return false;
    }
    for (size_t i = 0; i < doc["parts"].size(); ++i) {
        PartSetup p;
        if (!readPart(doc["parts"][i], s, p, err)) {
            // Yields, for example, "parts[2].size: expected [w, h]".
            err = "parts[" + std::to_string(i) + "]." + err;
            return false;
        }
        s.parts.push_back(std::move(p));
    }
    if (doc.contains("tracks")) {
        if (!readTracks(doc["tracks"], "tracks", s.tracks, err)) return false;
        for (size_t i = 0; i < s.tracks.size(); ++i)
            if (s.find(s.tracks[i].target) < 0) {
                err = "tracks: target \"" + s.tracks[i].target + "\" is not a part";
                return false;
            }
    }
    // Tracks ending at 0.3 and 1.2 give 1.2; without tracks the length stays 0.
    for (const Track& t : s.tracks) s.length = std::max(s.length, t.end());
    // An explicit length wins over the computed one, even when it is shorter than the last key.
    if (doc.contains("length")) {
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0) { err = "length: expected seconds"; return false; }
        s.length = doc["length"].get<float>();
    }
    out = std::move(s);
    return true;
}

const SkeletonData* loadSkeleton(const std::string& path) { return cache().get(path); }

void clearSkeletonCache() { cache().clear(); }

}  // namespace sw::anim
