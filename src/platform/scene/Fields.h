// Authored fields: how JSON values are read into component fields and plain records, and how
// records are written back as compact JSON with keys in declaration order.
//
// A component or record lists its fields in a static member template:
//   template <class F> static void fields(F& f) { f.add("speed", &Knife::speed); ... }
// Derived classes call their base's fields(f) first.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace sw {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

class SceneObject;
class Template;

// Where a value is being read: its file, its place, how references resolve, where errors go.
class LoadContext {
public:
    std::string file;
    std::string where;
    SceneObject* root = nullptr;        // "." in a reference; null in a scene (paths start at roots)
    std::vector<std::string>* errors = nullptr;  // null: errors go to the log
    std::vector<std::function<void()>> deferred;  // reference fix-ups once the tree exists
    int errorCount = 0;

    void error(const std::string& field, const std::string& message);
    SceneObject* resolve(const std::string& path) const;
    void runDeferred();
};

// ---- value codecs -------------------------------------------------------------------------

// Every authored real number lies within +/- this (world units, degrees, seconds, pixels, hertz):
// a typo such as 1e308 is refused when read instead of reaching the physics or the allocator.
constexpr double kAuthoredLimit = 1e6;

// The values a designer may give one field, e.g. `f.add("totalKnife", &Circle::totalKnife, Range{1, 50})`.
// A value outside is one error line naming the field, and the field keeps its default.
struct Range {
    double lo, hi;
};

std::string rangeError(double value, const Range& r);

template <class M>
bool inRange(const M& v, const Range& r, std::string& err) {
    if constexpr (std::is_arithmetic_v<M>) {
        if (double(v) >= r.lo && double(v) <= r.hi) return true;
        err = rangeError(double(v), r);
        return false;
    } else if constexpr (requires { v.size(); v[0]; }) {
        for (size_t i = 0; i < v.size(); ++i)
            if (!inRange(v[i], r, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        return true;
    } else if constexpr (requires { v.x; v.y; }) {
        if (!inRange(v.x, r, err) || !inRange(v.y, r, err)) return false;
        if constexpr (requires { v.z; }) return inRange(v.z, r, err);
        return true;
    } else {
        static_assert(std::is_arithmetic_v<M>, "a range needs a number, a list of numbers or a vector");
        return true;
    }
}

// A JSON number as a T: integers must fit T, reals must be within kAuthoredLimit.
bool readReal(const Json& j, double& out, std::string& err);

template <class T, class Enable = void>
struct Codec;  // static bool read(const Json&, T&, LoadContext&, std::string& err); static OrderedJson write(const T&)

// Names of an enumeration for authored data: specialise with a list of {name, value}.
template <class E>
struct EnumNames;

template <class R>
class RecordFields {
public:
    using Reader = std::function<bool(R&, const Json&, LoadContext&, std::string&)>;
    using Writer = std::function<void(const R&, OrderedJson&)>;
    struct Field {
        std::string name;
        Reader read;
        Writer write;
    };
    template <class M, class C>
    RecordFields& add(const char* name, M C::*member) {
        fields_.push_back({name,
                           [member](R& r, const Json& j, LoadContext& ctx, std::string& err) {
                               return Codec<M>::read(j, r.*member, ctx, err);
                           },
                           [member, n = std::string(name)](const R& r, OrderedJson& out) {
                               out[n] = Codec<M>::write(r.*member);
                           }});
        return *this;
    }
    template <class M, class C>
    RecordFields& add(const char* name, M C::*member, Range range) {
        fields_.push_back({name,
                           [member, range](R& r, const Json& j, LoadContext& ctx, std::string& err) {
                               M before = r.*member;
                               if (!Codec<M>::read(j, r.*member, ctx, err)) return false;
                               if (inRange(r.*member, range, err)) return true;
                               r.*member = std::move(before);
                               return false;
                           },
                           [member, n = std::string(name)](const R& r, OrderedJson& out) {
                               out[n] = Codec<M>::write(r.*member);
                           }});
        return *this;
    }
    const std::vector<Field>& list() const { return fields_; }

    static const RecordFields& table() {
        static const RecordFields t = [] {
            RecordFields f;
            R::fields(f);
            return f;
        }();
        return t;
    }

private:
    std::vector<Field> fields_;
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static bool read(const Json& j, T& out, LoadContext&, std::string& err) {
        if (!j.is_boolean()) { err = "expected true or false"; return false; }
        out = j.get<bool>();
        return true;
    }
    static OrderedJson write(const T& v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const Json& j, T& out, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) { err = "expected an integer"; return false; }
        // Checked before the conversion, which would otherwise wrap a large value silently.
        bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                                           : j.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                                                 (std::is_unsigned_v<T> || j.get<int64_t>() <= int64_t(std::numeric_limits<T>::max()));
        if (!fits) { err = j.dump() + " is out of range"; return false; }
        out = j.get<T>();
        return true;
    }
    static OrderedJson write(const T& v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(const Json& j, T& out, LoadContext&, std::string& err) {
        double v = 0;
        if (!readReal(j, v, err)) return false;
        out = T(v);
        return true;
    }
    static OrderedJson write(const T& v) { return v; }
};

template <>
struct Codec<std::string> {
    static bool read(const Json& j, std::string& out, LoadContext&, std::string& err) {
        if (j.is_null()) { out.clear(); return true; }
        if (!j.is_string()) { err = "expected a string"; return false; }
        out = j.get<std::string>();
        return true;
    }
    static OrderedJson write(const std::string& v) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const Json& j, E& out, LoadContext&, std::string& err) {
        if (j.is_number_integer()) { out = E(j.get<int>()); return true; }
        if (j.is_string()) {
            for (auto& [n, v] : EnumNames<E>::values)
                if (j.get<std::string>() == n) { out = v; return true; }
            err = "unknown value \"" + j.get<std::string>() + "\"";
            return false;
        }
        err = "expected a name or an integer";
        return false;
    }
    // Stored documents keep enumerations as integers.
    static OrderedJson write(const E& v) { return int(v); }
};

template <>
struct Codec<Vec2> {
    static bool read(const Json& j, Vec2& out, LoadContext&, std::string& err);
    static OrderedJson write(const Vec2& v) { return OrderedJson::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
    static bool read(const Json& j, Vec3& out, LoadContext&, std::string& err);
    static OrderedJson write(const Vec3& v) { return OrderedJson::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Color> {
    // [r, g, b, a] floats 0..1, or "#rrggbb" / "#rrggbbaa".
    static bool read(const Json& j, Color& out, LoadContext&, std::string& err);
    static OrderedJson write(const Color& c) { return OrderedJson::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct Codec<AnimationCurve> {
    static bool read(const Json& j, AnimationCurve& out, LoadContext&, std::string& err);
    static OrderedJson write(const AnimationCurve& c);
};

bool readAssetPath(const Json& j, std::string& out, const char* kind, std::string& err);

#define SW_ASSET_REF_CODEC(Type, Kind)                                                         \
    template <>                                                                               \
    struct Codec<Type> {                                                                      \
        static bool read(const Json& j, Type& out, LoadContext&, std::string& err) {          \
            return readAssetPath(j, out.path, Kind, err);                                     \
        }                                                                                     \
        static OrderedJson write(const Type& v) { return v.path; }                            \
    };
SW_ASSET_REF_CODEC(SpriteRef, "sprite")
SW_ASSET_REF_CODEC(ClipRef, "sound")
SW_ASSET_REF_CODEC(AnimRef, "animation")
SW_ASSET_REF_CODEC(ControllerRef, "animation controller")
#undef SW_ASSET_REF_CODEC

template <class T>
struct Codec<std::vector<T>> {
    static bool read(const Json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        if (j.is_null()) { out.clear(); return true; }
        if (!j.is_array()) { err = "expected a list"; return false; }
        // Sized first: deferred references point into the elements. A bad element is reported
        // (the first one) and left at its default; the others are still read.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if (!Codec<T>::read(j[i], out[i], ctx, e) && ok) {
                err = "[" + std::to_string(i) + "]: " + e;
                ok = false;
            }
        }
        return ok;
    }
    static OrderedJson write(const std::vector<T>& v) {
        OrderedJson a = OrderedJson::array();
        for (auto& x : v) a.push_back(Codec<T>::write(x));
        return a;
    }
};

// Object reference: {"ref": "Child/Path"} ("." is the template's root; in scenes paths start at a root).
template <>
struct Codec<ObjRef> {
    static bool read(const Json& j, ObjRef& out, LoadContext& ctx, std::string& err);
    static OrderedJson write(const ObjRef&) { return nullptr; }
};

SceneObject* resolveRefPath(const Json& j, LoadContext& ctx, std::string& path, std::string& err);
bool componentMatchesName(const Component* c, const std::string& typeName);

// Component reference: {"ref": "Child/Path", "component": "Label"} ("component" optional).
template <class T>
struct Codec<Ref<T>> {
    static bool read(const Json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
        out = nullptr;
        if (j.is_null()) return true;
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            err = "expected {\"ref\": \"path\"} or null";
            return false;
        }
        std::string typeName = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
        Json copy = j;
        Ref<T>* target = &out;
        std::string where = ctx.where;
        ctx.deferred.push_back([target, copy, typeName, where, &ctx]() {
            std::string path, e;
            SceneObject* o = resolveRefPath(copy, ctx, path, e);
            if (!o) { ctx.error(where, e); return; }
            T* found = nullptr;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && (typeName.empty() || componentMatchesName(c.get(), typeName))) {
                    found = t;
                    break;
                }
            if (!found) ctx.error(where, "\"" + path + "\" has no component " + (typeName.empty() ? "of the field's type" : typeName));
            *target = Ref<T>(found);
        });
        return true;
    }
    static OrderedJson write(const Ref<T>&) { return nullptr; }
};

// Plain records with a static fields() list.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> &&
                                 requires(RecordFields<R>& f) { R::fields(f); }>> {
    static bool read(const Json& j, R& out, LoadContext& ctx, std::string& err) {
        if (!j.is_object()) { err = "expected an object"; return false; }
        const auto& table = RecordFields<R>::table();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename RecordFields<R>::Field* f = nullptr;
            for (auto& x : table.list())
                if (x.name == it.key()) { f = &x; break; }
            if (!f) { err = "unknown field \"" + it.key() + "\""; return false; }
            std::string e;
            if (!f->read(out, it.value(), ctx, e)) { err = it.key() + ": " + e; return false; }
        }
        return true;
    }
    static OrderedJson write(const R& r) {
        OrderedJson o = OrderedJson::object();
        for (auto& f : RecordFields<R>::table().list()) f.write(r, o);
        return o;
    }
};

// Reads a whole record (config asset or stored document); false with `err` on the first problem.
template <class R>
bool fromJson(const Json& j, R& out, std::string& err, const std::string& file = "") {
    LoadContext ctx;
    ctx.file = file;
    std::vector<std::string> errors;
    ctx.errors = &errors;
    std::string e;
    bool ok = Codec<R>::read(j, out, ctx, e);
    ctx.runDeferred();
    if (!ok) err = e;
    else if (!errors.empty()) { err = errors.front(); ok = false; }
    return ok;
}

// Compact JSON, keys in declaration order.
template <class R>
std::string toJsonText(const R& r) {
    return Codec<R>::write(r).dump();
}

// ---- component registry -------------------------------------------------------------------

struct ComponentType {
    using Reader = std::function<bool(Component&, const Json&, LoadContext&, std::string&)>;
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::function<bool(const Component*)> isA;
    std::vector<std::pair<std::string, Reader>> fields;
    const Reader* field(const std::string& n) const {
        for (auto& [k, r] : fields)
            if (k == n) return &r;
        return nullptr;
    }
};

template <class T>
class Fields {
public:
    explicit Fields(ComponentType& t) : type_(t) {}
    template <class M, class C>
    Fields& add(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
        type_.fields.emplace_back(name, [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
            return Codec<M>::read(j, static_cast<C&>(static_cast<T&>(c)).*member, ctx, err);
        });
        return *this;
    }
    template <class M, class C>
    Fields& add(const char* name, M C::*member, Range range) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
        type_.fields.emplace_back(name, [member, range](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
            M& field = static_cast<C&>(static_cast<T&>(c)).*member;
            M before = field;
            if (!Codec<M>::read(j, field, ctx, err)) return false;
            if (inRange(field, range, err)) return true;
            field = std::move(before);
            return false;
        });
        return *this;
    }

private:
    ComponentType& type_;
};

namespace registry {
void declare(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make,
             std::function<bool(const Component*)> isA, std::function<void(ComponentType&)> build);
const ComponentType* find(const std::string& name);
const ComponentType* find(std::type_index type);
std::vector<const ComponentType*> all();

template <class T>
bool declare(const char* name) {
    declare(
        name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
        [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        [](ComponentType& ct) {
            Fields<T> f(ct);
            if constexpr (requires { T::fields(f); }) T::fields(f);
        });
    return true;
}
}  // namespace registry

}  // namespace sw

// Makes the class available to templates and scenes by its name; called from its library's
// registerAll (a library's Registration.cpp), before any scene loads.
#define SW_REGISTER_COMPONENT(Type) ::sw::registry::declare<Type>(#Type)
