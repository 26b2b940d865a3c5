/*
 * Maps property names to functions that read, write and compare a value on a scene object, and
 * lets Pose drive them through numbered channels. Binding looks the name up and stores the
 * object's current value as the rest value; applying, comparing and restoring then go through the
 * channel. Channels keep pointers into the property table, which stay valid because a std::map
 * does not move its entries when others are added. Sprite components without ISpriteTarget are
 * written through the field readers of their registered type.
 */
#include "platform/anim/AnimProperty.h"

#include <bit>
#include <cstdint>
#include <map>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/anim/SpriteTarget.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace sw::anim {
namespace {

bool hasField(const Component& c, const char* field) {
    // A component may carry its type; otherwise the registry is asked by its C++ class. typeid on
    // the reference gives the class of the actual object, not Component.
    const ComponentType* type = c.type() ? c.type() : registry::find(std::type_index(typeid(c)));
    return type && type->field(field);
}

// Bit for bit: a write of the same bits changes nothing, while 0 and -0 (or NaNs) may differ.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

using Getter = float (*)(const Vec3&);
using Setter = void (*)(Vec3&, float);

// Builds the property for one axis. The scene object only takes a whole vector, so set reads the
// current one, changes a single number and writes it back; the other axes keep what they hold at
// that moment, and tracks for x and y do not undo each other.
Property vectorAxis(Vec3 (SceneObject::*get)() const, void (SceneObject::*set)(Vec3), Getter axis, Setter put,
                    Combine relative) {
    Property p;
    p.relative = relative;
    p.get = [get, axis](const SceneObject& o, Value& v) {
        v.number = axis((o.*get)());
        return true;
    };
    p.set = [get, set, put](SceneObject& o, const Value& v) {
        Vec3 cur = (o.*get)();
        put(cur, v.number);
        (o.*set)(cur);
    };
    p.holds = [get, axis](const SceneObject& o, float v) { return sameBits(axis((o.*get)()), v); };
    return p;
}

std::map<std::string, Property> builtIns() {
    std::map<std::string, Property> m;
    auto gx = [](const Vec3& v) { return v.x; };
    auto gy = [](const Vec3& v) { return v.y; };
    auto gz = [](const Vec3& v) { return v.z; };
    auto sx = [](Vec3& v, float f) { v.x = f; };
    auto sy = [](Vec3& v, float f) { v.y = f; };
    auto sz = [](Vec3& v, float f) { v.z = f; };
    m["position.x"] = vectorAxis(&SceneObject::localPosition, &SceneObject::setLocalPosition, gx, sx, Combine::Add);
    m["position.y"] = vectorAxis(&SceneObject::localPosition, &SceneObject::setLocalPosition, gy, sy, Combine::Add);
    m["position.z"] = vectorAxis(&SceneObject::localPosition, &SceneObject::setLocalPosition, gz, sz, Combine::Add);
    // Scale combines as a factor: a rest scale of 2 with a key of 1.5 gives 3, and a key of 1
    // leaves the rest scale.
    m["scale.x"] = vectorAxis(&SceneObject::localScale, &SceneObject::setLocalScale, gx, sx, Combine::Multiply);
    m["scale.y"] = vectorAxis(&SceneObject::localScale, &SceneObject::setLocalScale, gy, sy, Combine::Multiply);

    Property rot;
    rot.relative = Combine::Add;
    rot.get = [](const SceneObject& o, Value& v) {
        v.number = o.localRotation();
        return true;
    };
    rot.set = [](SceneObject& o, const Value& v) { o.setLocalRotation(v.number); };
    rot.holds = [](const SceneObject& o, float v) { return sameBits(o.localRotation(), v); };
    m["rotation"] = rot;

    // Every IAlpha of the object, as tween::alpha drives them; the first one gives the rest value.
    // Keys are absolute alphas even in relative controllers (a fader's cover rests at 0).
    Property alpha;
    alpha.relative = Combine::Replace;
    alpha.get = [](const SceneObject& o, Value& v) {
        for (auto& c : o.components())
            if (const IAlpha* a = c->asAlpha()) {
                v.number = a->alpha();
                return true;
            }
        return false;
    };
    alpha.set = [](SceneObject& o, const Value& v) {
        for (auto& c : o.components())
            if (IAlpha* a = c->asAlpha()) a->setAlpha(v.number);
    };
    // Only an alpha a component keeps as given (0 to 1): others it may clamp as it sets them.
    alpha.holds = [](const SceneObject& o, float v) {
        // The negated range test also turns away NaN, which fails both comparisons.
        if (!(v >= 0.0f && v <= 1.0f)) return false;
        for (auto& c : o.components())
            if (const IAlpha* a = c->asAlpha(); a && !sameBits(a->alpha(), v)) return false;
        // Also reached when the object has no IAlpha, where set would write nothing.
        return true;
    };
    m["alpha"] = alpha;

    Property active;
    active.kind = ValueKind::Flag;
    active.get = [](const SceneObject& o, Value& v) {
        v.number = o.activeSelf() ? 1.0f : 0.0f;
        return true;
    };
    active.set = [](SceneObject& o, const Value& v) {
        bool on = v.number != 0.0f;
        // A track may write the same flag again and again; setActive is called only when it
        // changes.
        if (o.activeSelf() != on) o.setActive(on);
    };
    m["active"] = active;

    // A component reached only through its fields gives no rest picture: its rest value is empty
    // and an empty sprite key leaves the picture as it is.
    Property sprite;
    sprite.kind = ValueKind::Text;
    sprite.get = [](const SceneObject& o, Value& v) {
        // The first component that fits, by either way, decides the rest value, while set offers
        // the picture to all components.
        for (auto& c : o.components()) {
            if (auto* s = dynamic_cast<const ISpriteTarget*>(c.get())) {
                v.text = s->sprite().path;
                return true;
            }
            if (hasField(*c, "sprite")) {
                v.text.clear();
                return true;
            }
        }
        return false;
    };
    sprite.set = [](SceneObject& o, const Value& v) {
        if (v.text.empty()) return;
        for (auto& c : o.components()) setSprite(*c, v.text);
    };
    m["sprite"] = sprite;
    return m;
}

std::map<std::string, Property>& table() {
    // Built on the first call, so addProperty finds the built-ins in place even when it runs
    // during static initialisation.
    static std::map<std::string, Property> t = builtIns();
    return t;
}

}  // namespace

bool setField(Component& c, const char* field, const Json& value) {
    const ComponentType* type = c.type() ? c.type() : registry::find(std::type_index(typeid(c)));
    const ComponentType::Reader* reader = type ? type->field(field) : nullptr;
    if (!reader) return false;
    LoadContext ctx;
    std::vector<std::string> errors;
    ctx.errors = &errors;
    std::string err;
    // A reader can report a problem by its result or through the context's error list, so both
    // must be clear. The texts are dropped; the caller gets only true or false.
    return (*reader)(c, value, ctx, err) && errors.empty();
}

bool setSprite(Component& c, const std::string& path) {
    if (auto* s = dynamic_cast<ISpriteTarget*>(&c)) {
        // Compares first, so a repeated key does not set the same sprite again.
        if (s->sprite().path != path) s->setSprite(SpriteRef{path});
        return true;
    }
    // The field reader gets an empty path as null, not as an empty string.
    return setField(c, "sprite", path.empty() ? Json(nullptr) : Json(path));
}

bool setSpriteSize(Component& c, Vec2 size) {
    if (auto* s = dynamic_cast<ISpriteTarget*>(&c)) {
        s->setSpriteSize(size);
        return true;
    }
    Json v = Json::array({size.x, size.y});
    if (setField(c, "size", v)) return true;
    if (SceneObject* o = c.gameObject())
        for (auto& other : o->components())
            if (setField(*other, "sizeDelta", v)) return true;
    return false;
}

bool setSpriteOrder(Component& c, int order) {
    if (auto* s = dynamic_cast<ISpriteTarget*>(&c)) {
        s->setSpriteOrder(order);
        return true;
    }
    return setField(c, "sortingOrder", order);
}

// A name already in the table, built-in ones included, gets the new functions in the same entry.
// Channels bound to it earlier use them from then on, with the rest value they already had.
void addProperty(const std::string& name, Property p) { table()[name] = std::move(p); }

const Property* findProperty(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

int Pose::bind(SceneObject& root, const std::string& target, const std::string& property) {
    SceneObject* obj = target.empty() ? &root : root.findChild(target);
    // One channel per object and property, however many tracks key it.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].name == property && channels_[i].object == ObjRef(obj) && channels_[i].target == target)
            return channels_[i].property ? int(i) : -1;
    Channel ch;
    ch.target = target;
    ch.name = property;
    ch.object = obj;
    const Property* p = findProperty(property);
    // get fills the rest value here, so bind while the object still shows its rest state, not
    // halfway through an animation. When the object, the name or the component is missing, the
    // channel is stored without a property, and binding the same pair again finds it and returns
    // -1.
    if (obj && p && p->get(*obj, ch.rest)) ch.property = p;
    channels_.push_back(std::move(ch));
    return channels_.back().property ? int(channels_.size() - 1) : -1;
}

// With a rest value of 3 and a key of 0.5, Add gives 3.5 and Multiply 1.5. Replace must not come
// here, since it would be multiplied; apply and holds sort it out first.
float Pose::combined(const Channel& ch, float v) {
    return ch.property->relative == Combine::Add ? ch.rest.number + v : ch.rest.number * v;
}

void Pose::apply(int channel, const Value& v, bool relative) {
    // The -1 of a failed bind ends here, so callers can pass on what bind returned without a test.
    if (channel < 0 || size_t(channel) >= channels_.size()) return;
    Channel& ch = channels_[channel];
    SceneObject* obj = ch.object.get();
    if (!obj || !ch.property) return;
    if (!relative || ch.property->relative == Combine::Replace) {
        ch.property->set(*obj, v);
        return;
    }
    Value out = v;
    out.number = combined(ch, v.number);
    ch.property->set(*obj, out);
}

bool Pose::holds(int channel, float v, bool relative) const {
    if (channel < 0 || size_t(channel) >= channels_.size()) return true;  // apply writes nothing
    const Channel& ch = channels_[channel];
    const SceneObject* obj = ch.object.get();
    if (!obj || !ch.property) return true;
    if (!ch.property->holds) return false;
    // Must pick between the plain and the combined number by the same condition as apply; if the
    // two differed, a caller that skips writes on true could miss a needed one.
    return ch.property->holds(*obj, !relative || ch.property->relative == Combine::Replace ? v : combined(ch, v));
}

void Pose::restore(int channel) {
    if (channel < 0 || size_t(channel) >= channels_.size()) return;
    Channel& ch = channels_[channel];
    // Set directly and not through apply, which in a relative Add would count the rest value
    // twice: 3 would become 6.
    if (SceneObject* obj = ch.object.get(); obj && ch.property) ch.property->set(*obj, ch.rest);
}

}  // namespace sw::anim
