// Authored fields: how JSON values are read into component fields and plain records, and how
// records are written back as compact JSON with keys in declaration order.
//
// A component or record lists its fields in a static member template:
//   template <class F> static void fields(F& f) { f.add("speed", &Knife::speed); ... }
// Derived classes call their base's fields(f) first.
//
// Only the JSON types are declared here: the codecs reach values through the few functions of
// `fieldjson`, and those and the codecs of plain values are compiled once, in Fields.cpp, so a
// source that declares or registers fields does not compile the JSON library.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

// What the codec templates need of a JSON value, out of line.
namespace fieldjson {
bool isNull(const Json& j);
bool isArray(const Json& j);
bool isObject(const Json& j);
// False, leaving `out`, when `j` is not a string.
bool stringValue(const Json& j, std::string& out);
size_t size(const Json& j);
const Json& element(const Json& j, size_t i);
// Calls `fn` for each member in key order until it returns false; false then.
bool forEachMember(const Json& j, const std::function<bool(const std::string& key, const Json& value)>& fn);
// An enumeration's value: an integer (`byName` false, `number`) or a name (`byName` true, `name`).
bool enumValue(const Json& j, int& number, std::string& name, bool& byName, std::string& err);

void setNull(OrderedJson& out);
void setArray(OrderedJson& out);
void setObject(OrderedJson& out);
void setString(OrderedJson& out, const std::string& v);
void setInteger(OrderedJson& out, int64_t v);
// A new member or element, null, to be written.
OrderedJson& member(OrderedJson& out, const std::string& key);
OrderedJson& append(OrderedJson& out);
// The compact text of what `fill` writes.
std::string text(const std::function<void(OrderedJson&)>& fill);
}  // namespace fieldjson

// static bool read(const Json&, T&, LoadContext&, std::string& err);
// static void write(const T&, OrderedJson& out);  (out is a fresh null value)
template <class T, class Enable = void>
struct Codec;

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
                               Codec<M>::write(r.*member, fieldjson::member(out, n));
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
                               Codec<M>::write(r.*member, fieldjson::member(out, n));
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

// Plain values: compiled in Fields.cpp for bool, every standard integer type, float, double and
// the types below.
template <class T>
struct Codec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static bool read(const Json& j, T& out, LoadContext&, std::string& err);
    static void write(const T& v, OrderedJson& out);
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const Json& j, T& out, LoadContext&, std::string& err);
    static void write(const T& v, OrderedJson& out);
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(const Json& j, T& out, LoadContext&, std::string& err);
    static void write(const T& v, OrderedJson& out);
};

#define SW_PLAIN_CODEC(Type)                                                          \
    template <>                                                                      \
    struct Codec<Type> {                                                             \
        static bool read(const Json& j, Type& out, LoadContext& ctx, std::string& err); \
        static void write(const Type& v, OrderedJson& out);                          \
    };
SW_PLAIN_CODEC(std::string)
SW_PLAIN_CODEC(Vec2)
SW_PLAIN_CODEC(Vec3)
// [r, g, b, a] floats 0..1, or "#rrggbb" / "#rrggbbaa".
SW_PLAIN_CODEC(Color)
SW_PLAIN_CODEC(AnimationCurve)
// Object reference: {"ref": "Child/Path"} ("." is the template's root; in scenes paths start at a root).
SW_PLAIN_CODEC(ObjRef)
#undef SW_PLAIN_CODEC

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const Json& j, E& out, LoadContext&, std::string& err) {
        int number = 0;
        std::string name;
        bool byName = false;
        if (!fieldjson::enumValue(j, number, name, byName, err)) return false;
        if (!byName) { out = E(number); return true; }
        for (auto& [n, v] : EnumNames<E>::values)
            if (name == n) { out = v; return true; }
        err = "unknown value \"" + name + "\"";
        return false;
    }
    // Stored documents keep enumerations as integers.
    static void write(const E& v, OrderedJson& out) { fieldjson::setInteger(out, int(v)); }
};

bool readAssetPath(const Json& j, std::string& out, const char* kind, std::string& err);

#define SW_ASSET_REF_CODEC(Type, Kind)                                                         \
    template <>                                                                               \
    struct Codec<Type> {                                                                      \
        static bool read(const Json& j, Type& out, LoadContext&, std::string& err) {          \
            return readAssetPath(j, out.path, Kind, err);                                     \
        }                                                                                     \
        static void write(const Type& v, OrderedJson& out) { fieldjson::setString(out, v.path); } \
    };
SW_ASSET_REF_CODEC(SpriteRef, "sprite")
SW_ASSET_REF_CODEC(ClipRef, "sound")
SW_ASSET_REF_CODEC(AnimRef, "animation")
SW_ASSET_REF_CODEC(ControllerRef, "animation controller")
#undef SW_ASSET_REF_CODEC

template <class T>
struct Codec<std::vector<T>> {
    static bool read(const Json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        if (fieldjson::isNull(j)) { out.clear(); return true; }
        if (!fieldjson::isArray(j)) { err = "expected a list"; return false; }
        // Sized first: deferred references point into the elements. A bad element is reported
        // (the first one) and left at its default; the others are still read.
        const size_t n = fieldjson::size(j);
        out.clear();
        out.resize(n);
        bool ok = true;
        for (size_t i = 0; i < n; ++i) {
            std::string e;
            if (!Codec<T>::read(fieldjson::element(j, i), out[i], ctx, e) && ok) {
                err = "[" + std::to_string(i) + "]: " + e;
                ok = false;
            }
        }
        return ok;
    }
    static void write(const std::vector<T>& v, OrderedJson& out) {
        fieldjson::setArray(out);
        for (auto& x : v) Codec<T>::write(x, fieldjson::append(out));
    }
};

SceneObject* resolveRefPath(const Json& j, LoadContext& ctx, std::string& path, std::string& err);
bool componentMatchesName(const Component* c, const std::string& typeName);

// Reads {"ref": "Child/Path", "component": "Label"} ("component" optional) and, once the tree
// exists, hands `assign` the first component of the object found that `accepts` and matches the
// name (null, with an error, when there is none).
bool readComponentRef(const Json& j, LoadContext& ctx, std::string& err, std::function<bool(Component*)> accepts,
                      std::function<void(Component*)> assign);

// Component reference: {"ref": "Child/Path", "component": "Label"} ("component" optional).
template <class T>
struct Codec<Ref<T>> {
    static bool read(const Json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
        out = nullptr;
        Ref<T>* target = &out;
        return readComponentRef(
            j, ctx, err, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [target](Component* c) { *target = Ref<T>(dynamic_cast<T*>(c)); });
    }
    static void write(const Ref<T>&, OrderedJson& out) { fieldjson::setNull(out); }
};

// Plain records with a static fields() list.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> &&
                                 requires(RecordFields<R>& f) { R::fields(f); }>> {
    static bool read(const Json& j, R& out, LoadContext& ctx, std::string& err) {
        if (!fieldjson::isObject(j)) { err = "expected an object"; return false; }
        const auto& table = RecordFields<R>::table();
        return fieldjson::forEachMember(j, [&](const std::string& key, const Json& value) {
            const typename RecordFields<R>::Field* f = nullptr;
            for (auto& x : table.list())
                if (x.name == key) { f = &x; break; }
            if (!f) { err = "unknown field \"" + key + "\""; return false; }
            std::string e;
            if (!f->read(out, value, ctx, e)) { err = key + ": " + e; return false; }
            return true;
        });
    }
    static void write(const R& r, OrderedJson& out) {
        fieldjson::setObject(out);
        for (auto& f : RecordFields<R>::table().list()) f.write(r, out);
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
    return fieldjson::text([&r](OrderedJson& out) { Codec<R>::write(r, out); });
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
