// Driving the controls from bots, scripts and tests: tap a control by its scene path, find what
// lies under a screen point, read a control's state for dumps.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace sw {
class SceneObject;
}

namespace sw::ui {

// The object's rectangle on screen (axis-aligned bounds, design pixels), false when it is not
// under a live canvas.
bool screenRectOf(const SceneObject& obj, render::Rect& out);
// The centre of that rectangle.
bool screenPointOf(const SceneObject& obj, Vec2& out);
// The topmost control under a screen point that takes taps, or none.
SceneObject* hitAt(Vec2 screen);

// Queues a press and a release at a screen point (handled at the next frame's input).
void tapAt(Vec2 screen);
// Taps the centre of the control at a scene path ("Canvas/Play"). False, with a warning line,
// when there is no such active object under a canvas or another control covers its centre (a
// player could not tap it either); nothing is queued then.
bool tap(const std::string& path);

// Adds the control fields of an object's components to a dump entry: "text" (labels), "sprite"
// (images) and "fill" (filled images), "color" (the first graphic's own colour), "isOn" (toggles),
// "interactable" (buttons and toggles, after the fade groups above). They are the controls' own
// values, also for hidden controls, and replace what the drawn frame said. Nothing for objects
// without controls. The ui module adds it to the dump (render/Dump.h).
void describe(const SceneObject& obj, nlohmann::ordered_json& out);

}  // namespace sw::ui
