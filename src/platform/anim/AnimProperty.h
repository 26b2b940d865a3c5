// Properties that tracks can drive, by name. The built-in ones cover the transform, alpha (every
// IAlpha component of the object), the active flag and the sprite (an ISpriteTarget component);
// other modules may add theirs (a fill amount, a colour channel) with addProperty.
//   position.x position.y position.z rotation scale.x scale.y alpha active sprite
#pragma once
#include <functional>
#include <string>

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimTrack.h"
#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace sw {
class Component;
class SceneObject;
}

namespace sw::anim {

// How a relative controller combines a key with the object's rest value.
enum class Combine { Replace, Add, Multiply };

struct Property {
    ValueKind kind = ValueKind::Number;
    Combine relative = Combine::Replace;
    // The current value; false when the object cannot carry the property (no such component).
    std::function<bool(const SceneObject&, Value&)> get;
    std::function<void(SceneObject&, const Value&)> set;
    // Whether the object already shows the number `v` exactly, so that setting it would change
    // nothing; unset where that cannot be told (such a property is always set).
    std::function<bool(const SceneObject&, float)> holds;
};

void addProperty(const std::string& name, Property p);

// Writes an authored field of `c` as a template would; false when it has no such field or the
// value does not fit.
bool setField(Component& c, const char* field, const nlohmann::json& value);

// Sprite set-up of a drawing component: through ISpriteTarget, or else through its authored
// fields "sprite", "size" (or a "sizeDelta" of another component of its object, a layout
// rectangle) and "sortingOrder", so any sprite component can be animated. False when the
// component has neither.
bool setSprite(Component& c, const std::string& sprite);
bool setSpriteSize(Component& c, Vec2 size);
bool setSpriteOrder(Component& c, int order);
// Null for an unknown name.
const Property* findProperty(const std::string& name);

// The animated values of one player: each channel is one property of one object, with the value
// it had when bound (its rest value).
class Pose {
public:
    // Binds `property` of the object at `target` under `root`; returns its channel, or -1 when the
    // object or the property is missing (then the tracks for it do nothing).
    int bind(SceneObject& root, const std::string& target, const std::string& property);
    // Writes a keyed value: as is, or combined with the rest value when `relative`.
    void apply(int channel, const Value& v, bool relative);
    // Whether writing the keyed number `v` (combined as apply combines it) would change nothing:
    // the property already shows it. False for a property that cannot tell.
    bool holds(int channel, float v, bool relative) const;
    // Writes the rest value back.
    void restore(int channel);
    void clear() { channels_.clear(); }
    size_t size() const { return channels_.size(); }

private:
    struct Channel;
    // The number apply writes for the keyed number `v` of a relative controller.
    static float combined(const Channel& ch, float v);
    struct Channel {
        ObjRef object;
        const Property* property = nullptr;
        std::string target, name;
        Value rest;
    };
    std::vector<Channel> channels_;
};

}  // namespace sw::anim
