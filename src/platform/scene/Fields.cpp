/*
 * Turns authored JSON into typed field values and back, and keeps the table of component types
 * that scenes look up by name. Each read checks the JSON's shape, then converts; on a mismatch it
 * returns false with a message in err, and the caller adds the field's name. Object and component
 * references can't be settled during reading because their targets may not exist yet, so they
 * queue closures on the LoadContext, which runDeferred runs once the tree is built. The fieldjson
 * functions let the header's templates work without the full JSON library. The registry stores
 * declarations first and builds their field tables at the first lookup.
 */
#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace sw {

// Builds "file: where: field: message", leaving out empty parts. where is also left out when field
// already begins with it, as it does when a deferred reference passes its saved place as the
// field.
void LoadContext::error(const std::string& field, const std::string& message) {
    ++errorCount;
    std::string line = file.empty() ? std::string() : file + ": ";
    if (!where.empty() && field.rfind(where, 0) != 0) line += where + ": ";
    if (!field.empty()) line += field + ": ";
    line += message;
    if (errors) errors->push_back(line);
    else log::error(line);
}

// With a root, paths are relative to it, and "" or "." is the root itself. Without one, the first
// segment names a scene root: "Canvas/Panel/Title" looks for roots called "Canvas" and asks each
// for "Panel/Title".
SceneObject* LoadContext::resolve(const std::string& path) const {
    if (root) {
        if (path.empty() || path == ".") return root;
        return root->findChild(path);
    }
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* r : World::get().roots()) {
        if (r->name != first || r->isBeingRemoved()) continue;
        if (slash == std::string::npos) return r;
        // Several roots may share a name, so a miss here goes on to the next one instead of giving
        // up.
        if (auto* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// The list is moved out first, so a fix-up that defers more work can't disturb this loop. Such new
// work lands in the emptied list and waits for another call.
void LoadContext::runDeferred() {
    auto list = std::move(deferred);
    deferred.clear();
    for (auto& fn : list) fn();
}

// Expects the caller to have checked that j holds a string "ref". Fills path even on failure,
// since callers quote it in their own messages.
SceneObject* resolveRefPath(const Json& j, LoadContext& ctx, std::string& path, std::string& err) {
    path = j["ref"].get<std::string>();
    SceneObject* o = ctx.resolve(path);
    if (!o) err = "broken reference \"" + path + "\"";
    return o;
}

// isA is a dynamic_cast test, so a component also matches the name of a registered base class. An
// unregistered name matches nothing.
bool componentMatchesName(const Component* c, const std::string& typeName) {
    const ComponentType* t = registry::find(typeName);
    return t && t->isA(c);
}

// Only the shape is checked now; a path that leads nowhere is reported when the deferred list
// runs, and out is null until then.
bool Codec<ObjRef>::read(const Json& j, ObjRef& out, LoadContext& ctx, std::string& err) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        err = "expected {\"ref\": \"path\"} or null";
        return false;
    }
    // The closure keeps this address and a reference to ctx, so the field must not move and ctx
    // must live until runDeferred. That is why lists are sized before their elements are read. j
    // and where are copied because both may have changed or gone by then.
    ObjRef* target = &out;
    std::string where = ctx.where;
    Json copy = j;
    ctx.deferred.push_back([target, copy, where, &ctx]() {
        std::string path, e;
        SceneObject* o = resolveRefPath(copy, ctx, path, e);
        if (!o) ctx.error(where, e);
        *target = ObjRef(o);
    });
    return true;
}

// References are not stored: null goes out, and reads back as an empty reference.
void Codec<ObjRef>::write(const ObjRef&, OrderedJson& out) { out = nullptr; }

// The accepts test carries the field's C++ type, so this body is compiled once for every Ref<T>.
// For null JSON assign is never called, so the caller must have cleared its field beforehand.
bool readComponentRef(const Json& j, LoadContext& ctx, std::string& err, std::function<bool(Component*)> accepts,
                      std::function<void(Component*)> assign) {
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        err = "expected {\"ref\": \"path\"} or null";
        return false;
    }
    std::string typeName = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
    Json copy = j;
    std::string where = ctx.where;
    ctx.deferred.push_back([copy, typeName, where, &ctx, accepts = std::move(accepts), assign = std::move(assign)]() {
        std::string path, e;
        SceneObject* o = resolveRefPath(copy, ctx, path, e);
        // A missing object ends here without calling assign, whereas a missing component below
        // still assigns null.
        if (!o) { ctx.error(where, e); return; }
        Component* found = nullptr;
        // The first match in the object's component order wins when several fit; "component"
        // narrows the choice by type, not by position.
        for (auto& c : o->components())
            if (accepts(c.get()) && (typeName.empty() || componentMatchesName(c.get(), typeName))) {
                found = c.get();
                break;
            }
        if (!found) ctx.error(where, "\"" + path + "\" has no component " + (typeName.empty() ? "of the field's type" : typeName));
        assign(found);
    });
    return true;
}

// Whole numbers lose the ".0" that the JSON dump gives doubles: 60 against Range{1, 50} reads "60
// is outside 1..50", not "60.0 is outside 1.0..50.0".
std::string rangeError(double value, const Range& r) {
    auto text = [](double v) {
        std::string s = Json(v).dump();
        return s.size() > 2 && s.ends_with(".0") ? s.substr(0, s.size() - 2) : s;
    };
    return text(value) + " is outside " + text(r.lo) + ".." + text(r.hi);
}

bool readReal(const Json& j, double& out, std::string& err) {
    if (!j.is_number()) { err = "expected a number"; return false; }
    double v = j.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is refused too.
    if (!(std::abs(v) <= kAuthoredLimit)) {
        err = rangeError(v, {-kAuthoredLimit, kAuthoredLimit});
        return false;
    }
    out = v;
    return true;
}

template <class T>
bool Codec<T, std::enable_if_t<std::is_same_v<T, bool>>>::read(const Json& j, T& out, LoadContext&, std::string& err) {
    if (!j.is_boolean()) { err = "expected true or false"; return false; }
    out = j.get<bool>();
    return true;
}
template <class T>
void Codec<T, std::enable_if_t<std::is_same_v<T, bool>>>::write(const T& v, OrderedJson& out) { out = v; }
// The member definitions are visible only in this source, so this instantiation supplies the code
// other sources link to. A type without such a line would fail at link time.
template struct Codec<bool>;

// Signed and unsigned JSON integers are compared in their own 64-bit type. For unsigned char, 300
// fails against 255 and -1 fails against the minimum 0. The upper test is skipped for unsigned T
// on the signed path, because the largest uint64_t cast to int64_t would become -1 and refuse
// everything.
template <class T>
bool Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::read(const Json& j, T& out, LoadContext&,
                                                                                       std::string& err) {
    // A number written with a fraction or exponent, even 5.0, is a float to the JSON library and
    // is refused.
    if (!j.is_number_integer()) { err = "expected an integer"; return false; }
    // Checked before the conversion, which would otherwise wrap a large value silently.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                                       : j.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                                             (std::is_unsigned_v<T> || j.get<int64_t>() <= int64_t(std::numeric_limits<T>::max()));
    if (!fits) { err = j.dump() + " is out of range"; return false; }
    out = j.get<T>();
    return true;
}
template <class T>
void Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::write(const T& v, OrderedJson& out) {
    out = v;
}
// All the standard integer types are listed, not just fixed-width ones, because int64_t is long on
// some platforms and long long on others.
template struct Codec<char>;
template struct Codec<signed char>;
template struct Codec<unsigned char>;
template struct Codec<short>;
template struct Codec<unsigned short>;
template struct Codec<int>;
template struct Codec<unsigned>;
template struct Codec<long>;
template struct Codec<unsigned long>;
template struct Codec<long long>;
template struct Codec<unsigned long long>;

template <class T>
bool Codec<T, std::enable_if_t<std::is_floating_point_v<T>>>::read(const Json& j, T& out, LoadContext&, std::string& err) {
    double v = 0;
    if (!readReal(j, v, err)) return false;
    // readReal has already bounded v, so narrowing to float can't overflow; it can only round.
    out = T(v);
    return true;
}
template <class T>
void Codec<T, std::enable_if_t<std::is_floating_point_v<T>>>::write(const T& v, OrderedJson& out) { out = v; }
template struct Codec<float>;
template struct Codec<double>;

bool Codec<std::string>::read(const Json& j, std::string& out, LoadContext&, std::string& err) {
    if (j.is_null()) { out.clear(); return true; }
    if (!j.is_string()) { err = "expected a string"; return false; }
    out = j.get<std::string>();
    return true;
}
void Codec<std::string>::write(const std::string& v, OrderedJson& out) { out = v; }

namespace {
// n numbers of a list, each a bounded real.
bool readReals(const Json& j, float* out, size_t n, std::string& err) {
    for (size_t i = 0; i < n; ++i) {
        double v = 0;
        if (!readReal(j[i], v, err)) return false;
        out[i] = float(v);
    }
    return true;
}
}  // namespace

bool Codec<Vec2>::read(const Json& j, Vec2& out, LoadContext&, std::string& err) {
    if (!j.is_array() || j.size() != 2) {
        err = "expected [x, y]";
        return false;
    }
    float v[2];
    if (!readReals(j, v, 2, err)) return false;
    out = {v[0], v[1]};
    return true;
}

void Codec<Vec2>::write(const Vec2& v, OrderedJson& out) { out = OrderedJson::array({v.x, v.y}); }

bool Codec<Vec3>::read(const Json& j, Vec3& out, LoadContext&, std::string& err) {
    // A single number fills all three axes: 2 gives (2, 2, 2), while [2, 3] gives (2, 3, 0).
    if (j.is_number()) {
        double v = 0;
        if (!readReal(j, v, err)) return false;
        out = {float(v), float(v), float(v)};
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) {
        err = "expected [x, y, z], [x, y] or a number";
        return false;
    }
    float v[3] = {0, 0, 0};
    if (!readReals(j, v, j.size(), err)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

void Codec<Vec3>::write(const Vec3& v, OrderedJson& out) { out = OrderedJson::array({v.x, v.y, v.z}); }

bool Codec<Color>::read(const Json& j, Color& out, LoadContext&, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [&](size_t i, float& v) {
            if (i + 2 > s.size()) return false;
            char* end = nullptr;
            std::string part = s.substr(i, 2);
            // strtol stops at the first character that isn't a hex digit, so for "1g" end points
            // at 'g' and the pair is refused.
            long x = std::strtol(part.c_str(), &end, 16);
            if (*end) return false;
            v = float(x) / 255.0f;
            return true;
        };
        // Set before parsing, so the seven-character form is opaque: "#ff8000" gives r 1, g
        // 128/255 or about 0.502, b 0, a 1.
        out.a = 1;
        if (s.size() >= 7 && s[0] == '#' && (s.size() == 7 || s.size() == 9) && hex(1, out.r) && hex(3, out.g) &&
            hex(5, out.b) && (s.size() == 7 || hex(7, out.a)))
            return true;
        err = "expected \"#rrggbb\" or \"#rrggbbaa\"";
        return false;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        err = "expected [r, g, b, a] or \"#rrggbbaa\"";
        return false;
    }
    // The preset last element makes a three-number colour opaque.
    float v[4] = {0, 0, 0, 1};
    if (!readReals(j, v, j.size(), err)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

void Codec<Color>::write(const Color& c, OrderedJson& out) { out = OrderedJson::array({c.r, c.g, c.b, c.a}); }

bool Codec<AnimationCurve>::read(const Json& j, AnimationCurve& out, LoadContext&, std::string& err) {
    return curveFromJson(j, out, err);
}

void Codec<AnimationCurve>::write(const AnimationCurve& c, OrderedJson& out) {
    OrderedJson keys = OrderedJson::array();
    // Each key becomes a list of four numbers in this fixed order: time, value, in tangent, out
    // tangent.
    for (auto& k : c.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    out = {{"keys", keys}};
}

// null and "" both mean no asset and are accepted; only a non-empty path must exist. kind appears
// only in the messages.
bool readAssetPath(const Json& j, std::string& out, const char* kind, std::string& err) {
    out.clear();
    if (j.is_null()) return true;
    if (!j.is_string()) {
        err = std::string("expected the path of a ") + kind;
        return false;
    }
    out = j.get<std::string>();
    if (!out.empty() && !assets::exists(out)) {
        err = std::string("missing ") + kind + " \"" + out + "\"";
        return false;
    }
    return true;
}

namespace fieldjson {
bool isNull(const Json& j) { return j.is_null(); }
bool isArray(const Json& j) { return j.is_array(); }
bool isObject(const Json& j) { return j.is_object(); }
bool stringValue(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
size_t size(const Json& j) { return j.size(); }
const Json& element(const Json& j, size_t i) { return j[i]; }
// j must be an object, since key() throws for other kinds of value; the record codec checks this
// first.
bool forEachMember(const Json& j, const std::function<bool(const std::string& key, const Json& value)>& fn) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!fn(it.key(), it.value())) return false;
    return true;
}
bool enumValue(const Json& j, int& number, std::string& name, bool& byName, std::string& err) {
    byName = j.is_string();
    if (j.is_number_integer()) { number = j.get<int>(); return true; }
    if (byName) { name = j.get<std::string>(); return true; }
    err = "expected a name or an integer";
    return false;
}

void setNull(OrderedJson& out) { out = nullptr; }
void setArray(OrderedJson& out) { out = OrderedJson::array(); }
void setObject(OrderedJson& out) { out = OrderedJson::object(); }
void setString(OrderedJson& out, const std::string& v) { out = v; }
void setInteger(OrderedJson& out, int64_t v) { out = v; }
// A missing key is added as null, and a null out becomes an object. Ordered JSON keeps its members
// in one growing array, so adding another may move them: finish writing through the reference
// before asking for the next.
OrderedJson& member(OrderedJson& out, const std::string& key) { return out[key]; }
// The reference lasts only until the next append, which may reallocate the list.
OrderedJson& append(OrderedJson& out) {
    out.push_back(nullptr);
    return out.back();
}
std::string text(const std::function<void(OrderedJson&)>& fill) {
    OrderedJson out;
    fill(out);
    return out.dump();
}
}  // namespace fieldjson

namespace registry {
namespace {
// What a class hands over when declared, held until its field table is built.
struct Decl {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    std::function<bool(const Component*)> isA;
    std::function<void(ComponentType&)> build;
};
// byName owns the types and byType points at the same objects; being held by unique_ptr, they keep
// their addresses as the maps grow. built counts the leading entries of decls already turned into
// types.
struct Reg {
    std::vector<Decl> decls;
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::map<std::type_index, ComponentType*> byType;
    size_t built = 0;
};
// A local static is created at the first call, so declaring works whatever order other sources
// initialise in.
Reg& reg() {
    static Reg r;
    return r;
}
// Field tables are built on first use, after every class has been declared.
void buildPending() {
    Reg& r = reg();
    while (r.built < r.decls.size()) {
        // The count advances before build runs, so a lookup made inside build would not start the
        // same entry again. d points into decls, so build must not declare another type.
        Decl& d = r.decls[r.built++];
        auto t = std::make_unique<ComponentType>();
        t->name = d.name;
        t->type = d.type;
        t->make = d.make;
        t->isA = d.isA;
        d.build(*t);
        // Stored before the move below, which leaves t empty.
        r.byType[d.type] = t.get();
        r.byName[d.name] = std::move(t);
    }
}
}  // namespace

// Only records the declaration. One added after a lookup is picked up by the next lookup, as built
// is then behind the list again.
void declare(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make,
             std::function<bool(const Component*)> isA, std::function<void(ComponentType&)> build) {
    SW_ASSERT(std::none_of(reg().decls.begin(), reg().decls.end(), [&](const Decl& d) { return d.name == name; }),
              "a component type declared twice under one name");
    reg().decls.push_back({std::move(name), type, std::move(make), std::move(isA), std::move(build)});
}

const ComponentType* find(const std::string& name) {
    buildPending();
    auto it = reg().byName.find(name);
    return it == reg().byName.end() ? nullptr : it->second.get();
}

// Matches the exact class only; a class derived from a registered one isn't found through its
// base.
const ComponentType* find(std::type_index type) {
    buildPending();
    auto it = reg().byType.find(type);
    return it == reg().byType.end() ? nullptr : it->second;
}

// The order is alphabetical by name, from the map, not the order of declaration.
std::vector<const ComponentType*> all() {
    buildPending();
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : reg().byName) out.push_back(t.get());
    return out;
}

}  // namespace registry
}  // namespace sw
