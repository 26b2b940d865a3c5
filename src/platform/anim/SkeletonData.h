// An authored skeletal animation (assets/Skeletal/<Name>.json): sprite parts in a hierarchy and
// keyframed tracks over them. Loaded once per path and shared.
//
//   {"length": 1.6,
//    "parts": [{"name": "ribbon", "sprite": "Sprites/Skeletal/ribbon", "size": [520, 140],
//               "position": [0, 40], "rotation": 0, "scale": [1, 1], "alpha": 1, "active": true},
//              {"name": "star", "parent": "ribbon", "sprite": "Sprites/Skeletal/star", "size": [60, 60]}],
//    "tracks": [{"target": "ribbon", "property": "scale", "keys": [[0, 0], [0.3, 1, "outBack"]]}]}
//
// - Parts are made in order as children of the player's object (or of their "parent", which
//   comes earlier); later parts draw on top. Units are the player's local units: world units in
//   the play field, design pixels under a canvas. "size" is the drawn size of the sprite.
// - Tracks (AnimTrack.h) name a part as "target" and are absolute: keys set the part's value.
// - "length" defaults to the last key; the animation completes when it has run that long.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimTrack.h"
#include "platform/core/Math.h"

namespace sw::anim {

struct PartSetup {
    std::string name;
    int parent = -1;  // index of an earlier part; -1: the player's object
    std::string sprite;
    Vec2 size{0, 0};  // 0: the sprite component's own size
    Vec3 position{0, 0, 0};
    float rotation = 0;
    Vec2 scale{1, 1};
    float alpha = 1;
    bool active = true;
};

struct SkeletonData {
    std::string path;
    float length = 0;
    std::vector<PartSetup> parts;
    std::vector<Track> tracks;

    int find(const std::string& part) const;
};

bool parseSkeleton(const nlohmann::json& doc, SkeletonData& out, std::string& err);
// Null with one error line naming the file and field when missing or bad.
const SkeletonData* loadSkeleton(const std::string& path);
void clearSkeletonCache();

}  // namespace sw::anim
