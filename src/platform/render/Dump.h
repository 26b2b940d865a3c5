// The `--dump FILE` document: one JSON object describing the last frame of a run.
//
//   {"scene": "GameScene", "frame": 120, "time": 1.5,
//    "objects": [{"path": "Canvas/Score", "name": "Score", "active": true,
//                 "position": [x, y, z] (world), "rotation": deg (world z), "scale": [x, y, z],
//                 "components": ["RectTransform", "Label"],
//                 "text": "12", "sprite": "Sprites/...", "color": [r, g, b, a], "fill": 0.5,
//                 ...fields that modules add (isOn, interactable)}, ...],
//    "prefs": {"key": value, ...},
//    ...sections that modules add ("sounds")}
// Objects come in hierarchy order, inactive ones included ("active" is the hierarchy's). Text,
// sprite, colour and fill are what the last frame drew for the object (a sprite renderer's
// sprite and colour even when it is hidden); keys without a value are left out.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sw {
class SceneObject;
}

namespace sw::render {

// A top-level section of the dump under `name` (a later registration of a name replaces it).
void addDumpSection(const std::string& name, std::function<nlohmann::ordered_json()> section);
// Extra keys of an object's entry (a toggle's "isOn", a button's "interactable").
void addDumpObjectFields(std::function<void(const SceneObject&, nlohmann::ordered_json&)> fields);

nlohmann::ordered_json dumpFrame();
bool writeDump(const std::filesystem::path& file);

}  // namespace sw::render
