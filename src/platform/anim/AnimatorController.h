// An authored animation controller (assets/Animators/<Name>.json): parameters, and per layer the
// states with their tracks and the transitions between them. Loaded once per path and shared.
//
//   {"parameters": {"fade_out": "trigger", "show": "bool"},
//    "relative": true,
//    "layers": [{"name": "Base", "default": "Idle",
//                "states": [{"name": "Idle", "loop": true, "length": 1.2, "speed": 1, "tracks": [...]}],
//                "transitions": [{"from": "Idle", "to": "Move", "when": [{"trigger": "go"}],
//                                 "exitTime": 0.5}]}]}
//
// - One layer may be written inline: "default", "states" and "transitions" at the top.
// - A state lasts "length" seconds (default: its last key) at "speed"; it loops or holds its end.
// - Tracks: see AnimTrack.h. With "relative" (the default) position and rotation keys are offsets
//   from the object's pose when the animator bound it and scale keys multiply it, so one controller
//   serves objects wherever they are placed; alpha, active and sprite keys are absolute.
// - A transition leaves "from" (a state name, or "*" for any other state) for "to" once every
//   condition of "when" holds: {"trigger": name} (set and not yet used) or {"bool": name, "is": b};
//   and, with "exitTime", once the state has run that fraction of its length (of the current loop
//   for looping states). A transition without conditions needs an exit time. Transitions of "*"
//   are tried first, then those of the current state, in their order; the first that holds is
//   taken and uses up its triggers. A trigger that no transition uses stays set.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimTrack.h"

namespace sw::anim {

enum class ParamKind { Trigger, Bool };

struct Condition {
    std::string parameter;
    ParamKind kind = ParamKind::Trigger;
    bool is = true;
};

struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> when;
    float exitTime = -1;  // fraction of the state; negative: none
};

struct State {
    std::string name;
    bool loop = false;
    float length = 0;  // seconds at speed 1
    float speed = 1;
    std::vector<Track> tracks;
};

struct Layer {
    std::string name;
    int initial = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;

    int find(const std::string& state) const;
};

struct ControllerData {
    std::string path;
    bool relative = true;
    std::map<std::string, ParamKind> parameters;
    std::vector<Layer> layers;
};

// Parses a controller document; false with "field.path: what is wrong".
bool parseController(const nlohmann::json& doc, ControllerData& out, std::string& err);

// The controller at an asset path ("Animators/Thrower"), parsed once; null with one error line
// naming the file and field when it is missing or bad.
const ControllerData* loadController(const std::string& path);
void clearControllerCache();

}  // namespace sw::anim
