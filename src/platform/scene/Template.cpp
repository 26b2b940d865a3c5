/*
 * Builds scene-object trees from JSON nodes and keeps one parsed document per template path.
 * buildTree is the common route: node makes the objects, parents first, components attaches and
 * fills their components, then the work deferred in the LoadContext runs on the whole tree, and
 * last the life-cycle steps may run. A nested template goes through the same node function with a
 * context of its own. Many problems in the JSON are reported with a path and stepped over, so a
 * tree can come out although parts of it are bad.
 */
#include "platform/scene/Template.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"

namespace sw {
namespace {

// A key that is missing or fails to read leaves the object's present value alone, so the same
// function fills a new object and overrides an instance.
bool readTransform(const Json& node, SceneObject* o, LoadContext& ctx, const std::string& where) {
    std::string err;
    Vec3 v;
    if (node.contains("position")) {
        if (Codec<Vec3>::read(node["position"], v, ctx, err)) o->setLocalPosition(v);
        else ctx.error(where + ".position", err);
    }
    if (node.contains("rotation")) {
        double degrees = 0;
        if (readReal(node["rotation"], degrees, err)) o->setLocalRotation(float(degrees));
        else ctx.error(where + ".rotation", node["rotation"].is_number() ? err : "expected degrees");
    }
    if (node.contains("scale")) {
        if (Codec<Vec3>::read(node["scale"], v, ctx, err)) o->setLocalScale(v);
        else ctx.error(where + ".scale", err);
    }
    return true;
}

void readHeader(const Json& node, SceneObject* o, LoadContext& ctx, const std::string& where) {
    if (node.contains("name")) {
        if (node["name"].is_string()) o->name = node["name"].get<std::string>();
        else ctx.error(where + ".name", "expected a string");
    }
    if (node.contains("tag")) {
        if (node["tag"].is_string()) o->tag = node["tag"].get<std::string>();
        else ctx.error(where + ".tag", "expected a string");
    }
    if (node.contains("layer")) {
        int id = node["layer"].is_string() ? layers::id(node["layer"].get<std::string>()) : -1;
        if (id < 0) ctx.error(where + ".layer", "unknown layer " + text::excerpt(node["layer"]));
        else o->layer = id;
    }
    readTransform(node, o, ctx, where);
}

}  // namespace

// Returns null just when no object was made for this node; once one exists, further errors are
// reported and it is still returned. New objects keep building_ set until World::finishBuild has
// gone over the tree.
SceneObject* TreeBuilder::node(const Json& n, SceneObject* parent, LoadContext& ctx, const std::string& where, int depth) {
    if (!n.is_object()) {
        ctx.error(where, "expected an object node");
        return nullptr;
    }
    // Depth grows with each template inside a template, not with children. Levels 0 to 64 pass;
    // without the limit a template that names itself would recurse until the stack ran out.
    if (depth > 64) {
        ctx.error(where, "templates nest too deeply (a template that contains itself?)");
        return nullptr;
    }
    World& w = World::get();
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "persistent", "components", "children", "template", "comment"};
    for (auto it = n.begin(); it != n.end(); ++it) {
        bool ok = false;
        for (auto* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.error(where, "unknown key \"" + it.key() + "\"");
    }

    SceneObject* o = nullptr;
    if (n.contains("template")) {
        // An instance: the other template's tree with its own reference scope.
        std::string path = n["template"].is_string() ? n["template"].get<std::string>() : "";
        std::string err;
        Template* t = path.empty() ? nullptr : Template::load(path, &err);
        if (!t) {
            ctx.error(where + ".template", path.empty() ? "expected a template path" : err);
            return nullptr;
        }
        // The instance needs its own context: its deferred work must see its own root, and its
        // error paths start empty because they belong to the other file. The error list is shared,
        // the count is added to the outer one afterwards.
        LoadContext inner;
        inner.file = assets::fileFor(path).string();
        inner.errors = ctx.errors;
        o = node(t->doc(), parent, inner, "", depth + 1);
        if (!o) return nullptr;
        inner.root = o;
        inner.runDeferred();
        ctx.errorCount += inner.errorCount;
        // Replaces what the template's own root node has set, so it has to follow the build.
        readHeader(n, o, ctx, where);
    } else {
        o = w.createDetached("Object", prototype);
        // While this is set World::activate turns the object's components away, so no onCreate
        // runs on a half-read tree.
        o->building_ = true;
        built.push_back(o);
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
            parent->structureChanged();
        }
        readHeader(n, o, ctx, where);
        if (n.contains("components")) components(n["components"], o, ctx, where);
        if (n.contains("children")) {
            // A child that fails gives null, which is ignored here: its error is already reported
            // and its siblings still build.
            if (!n["children"].is_array()) ctx.error(where + ".children", "expected a list");
            else
                for (size_t i = 0; i < n["children"].size(); ++i)
                    node(n["children"][i], o, ctx, where + "/children[" + std::to_string(i) + "]", depth);
        }
    }
    if (n.contains("active")) {
        if (n["active"].is_boolean()) {
            o->activeSelf_ = n["active"].get<bool>();
            o->structureChanged();
            if (o->parent_) o->parent_->structureChanged();
        }
        else ctx.error(where + ".active", "expected true or false");
    }
    if (n.contains("persistent") && n["persistent"].is_boolean()) o->persistent_ = n["persistent"].get<bool>();
    return o;
}

void TreeBuilder::components(const Json& list, SceneObject* o, LoadContext& ctx, const std::string& where) {
    if (!list.is_array()) {
        ctx.error(where + ".components", "expected a list");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string at = where + "/components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.error(at, "expected {\"type\": \"ComponentName\", ...}");
            continue;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = registry::find(typeName);
        if (!type) {
            ctx.error(at, "unknown component \"" + typeName + "\"");
            continue;
        }
        at += " (" + typeName + ")";
        Component* comp = o->attach(type->make(), type);
        // The field readers get ctx, so it names this component while they run, for example
        // Root/components[0] (Knife), and the old text is put back for what follows.
        std::string saved = ctx.where;
        ctx.where = at;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type" || it.key() == "comment") continue;
            // Sets the flag alone, with no callback; World::activate reads it when the tree is
            // finished.
            if (it.key() == "enabled") {
                if (it.value().is_boolean()) {
                    comp->enabled_ = it.value().get<bool>();
                    o->structureChanged();
                }
                else ctx.error(at + ".enabled", "expected true or false");
                continue;
            }
            const auto* reader = type->field(it.key());
            if (!reader) {
                ctx.error(at + "." + it.key(), "unknown field");
                continue;
            }
            std::string err;
            if (!(*reader)(*comp, it.value(), ctx, err)) ctx.error(at + "." + it.key(), err);
        }
        ctx.where = saved;
    }
}

namespace {
struct TemplateCache {
    std::map<std::string, std::unique_ptr<Template>> items;
};
// Kept to the end of the process: destroying every parsed template as it exits would cost a
// short run more than its frames do, and the system takes the memory back at once.
TemplateCache& cache() {
    static TemplateCache* c = new TemplateCache;
    return *c;
}

}  // namespace

void TreeBuilder::linkRoot(SceneObject* root) { World::get().linkRoot(root); }

void TreeBuilder::finish(SceneObject* root) { World::get().finishBuild(root); }

// A null result means that nothing was made, so there is nothing to free. With finish off the
// caller can still rename or move the root before any component runs, and must then call
// World::finishBuild itself.
SceneObject* buildTree(const Json& node, SceneObject* parent, bool prototype, const std::string& file,
                       std::vector<std::string>* errors, bool finish) {
    TreeBuilder b{prototype, errors, {}};
    LoadContext ctx;
    ctx.file = file;
    ctx.errors = errors;
    SceneObject* root = b.node(node, parent, ctx, node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "", 0);
    if (!root) return nullptr;
    if (!parent && !prototype) TreeBuilder::linkRoot(root);
    ctx.root = root;
    // Needs the root and the whole tree, and has to be over before finishing lets onCreate and
    // onEnable run.
    ctx.runDeferred();
    if (finish) TreeBuilder::finish(root);
    return root;
}

Template::Template(std::string path, std::unique_ptr<Json> doc, uint64_t gen)
    : path_(std::move(path)), doc_(std::move(doc)), gen_(gen) {}

Template::~Template() = default;

// A cached entry counts while its generation matches that of the assets. If taking the document
// again fails, the result is null but the old entry keeps its text and generation, so earlier
// pointers still work and the next call tries again.
Template* Template::load(const std::string& path, std::string* error) {
    auto& c = cache().items;
    auto it = c.find(path);
    if (it != c.end() && it->second->gen_ == assets::generation()) return it->second.get();
    std::string err;
    std::unique_ptr<Json> doc = assets::take(path, &err);
    if (!doc) {
        if (error) *error = err;
        else log::error(err);
        return nullptr;
    }
    if (it != c.end()) {
        // The asset cache was cleared: the same object takes the current text, so pointers held
        // elsewhere stay valid.
        Template* t = it->second.get();
        *t->doc_ = std::move(*doc);
        t->gen_ = assets::generation();
        // The prototype came from the old text; the next prototype() call builds a new one, while
        // clones already made stay as they are.
        if (SceneObject* p = t->prototype_.get()) World::get().destroyImmediate(p);
        t->prototype_ = ObjRef();
        return t;
    }
    auto* t = new Template(path, std::move(doc), assets::generation());
    c.emplace(path, std::unique_ptr<Template>(t));
    return t;
}

const std::string& Template::file() {
    // Generations count from 1: the first call names it.
    if (fileGen_ != assets::generation()) {
        file_ = assets::fileFor(path_).string();
        fileGen_ = assets::generation();
    }
    return file_;
}

// Held by handle: after World::reset has removed the object the handle reads null and the next
// call builds it again.
SceneObject* Template::prototype() {
    if (SceneObject* p = prototype_.get()) return p;
    SceneObject* p = buildTree(*doc_, nullptr, true, file(), nullptr, true);
    prototype_ = ObjRef(p);
    return p;
}

// Name and parent are settled before finishBuild, so onCreate and onEnable already see the clone
// in its place.
SceneObject* Template::instantiate(SceneObject* parent, bool worldStays) {
    SceneObject* o = buildTree(*doc_, nullptr, false, file(), nullptr, false);
    if (!o) return nullptr;
    o->name += "(Clone)";
    if (parent) o->setParent(parent, worldStays);
    World::get().finishBuild(o);
    return o;
}

SceneObject* Template::instantiate(Vec3 worldPos, float worldRotZ, SceneObject* parent) {
    SceneObject* o = buildTree(*doc_, nullptr, false, file(), nullptr, false);
    if (!o) return nullptr;
    o->name += "(Clone)";
    if (parent) o->setParent(parent, false);
    // Placed after parenting, which with worldStays off keeps the local values and would shift the
    // clone. Under an unrotated, unscaled parent at x 5, a worldPos of x 7 ends as local x 2.
    o->setPosition(worldPos);
    o->setRotation(worldRotZ);
    World::get().finishBuild(o);
    return o;
}

// The prototype flag keeps its components out of the world's creation order, and finishing just
// clears building_. The template holds no reference to the clone, so the caller must.
SceneObject* Template::instantiateAside() {
    SceneObject* o = buildTree(*doc_, nullptr, true, file(), nullptr, true);
    if (o) o->name += "(Clone)";
    return o;
}

bool Template::validate(const std::string& path, std::vector<std::string>& errors) {
    std::string err;
    std::unique_ptr<Json> doc = assets::take(path, &err);
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    // Problems already in the list from earlier checks don't count against this template: success
    // means that the list did not grow.
    size_t before = errors.size();
    // Built from a copy: loading the template while it builds (one that names itself) drops the
    // cached document.
    const Json copy = *doc;
    SceneObject* o = buildTree(copy, nullptr, true, assets::fileFor(path).string(), &errors, true);
    if (o) World::get().destroyImmediate(o);
    return errors.size() == before;
}

}  // namespace sw
