// Keyframed tracks shared by animation controllers and skeletal animations.
//
// A track animates one property of one object under the animated root:
//   {"target": "Body/Blade", "property": "position", "ease": "inOutSine",
//    "keys": [[0, [0, 0]], [0.2, [0, 0.3], "outBack"], [0.5, [0, 0]]]}
// - target: a child path from the animated object ("" or absent: the object itself).
// - property: a name of AnimProperty.h ("position.x", "rotation", "alpha", "active", "sprite", ...);
//   "position" ([x, y] or [x, y, z]) and "scale" (s or [sx, sy]) expand to one track per axis.
// - keys: [seconds, value] or [seconds, value, ease]; times never go backwards. The ease of a key
//   shapes the way to the next key (the track's "ease" when absent, "linear" when neither);
//   "step" holds the value until the next key. Flags and sprites always step.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Curve.h"

namespace sw::anim {

enum class ValueKind { Number, Flag, Text };

struct Value {
    float number = 0;
    std::string text;
    bool operator==(const Value&) const = default;
};

struct Key {
    float time = 0;
    Value value;
    Ease ease = Ease::Linear;
    bool step = false;
};

struct Track {
    std::string target;
    std::string property;
    ValueKind kind = ValueKind::Number;
    std::vector<Key> keys;

    // Value at local time `t` (seconds); holds before the first and after the last key.
    Value at(float t) const;
    float end() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// Reads a list of tracks; false with "tracks[i].field: what is wrong" on the first problem.
// `where` prefixes the path ("states[2].tracks").
bool readTracks(const nlohmann::json& list, const std::string& where, std::vector<Track>& out, std::string& err);

// Every sprite path the tracks key, for asset checks.
void spritesOf(const std::vector<Track>& tracks, std::vector<std::string>& out);

}  // namespace sw::anim
