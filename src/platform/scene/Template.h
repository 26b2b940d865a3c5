// Object templates: stored scene-object trees (JSON under assets/) cloned into the scene.
//
// Node format: {"name", "tag", "layer", "active", "position", "rotation", "scale", "persistent",
//   "components": [{"type": "Knife", "enabled": true, <field>: <value>, ...}],
//   "children": [<node>, ...]}
// or an instance of another template: {"template": "GUIs/Toast", <name/transform/active overrides>}.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sw {

class Template {
public:
    ~Template();
    // Cached for the process; null (and an error line) when the asset is missing or not JSON.
    static Template* load(const std::string& path, std::string* error = nullptr);

    const std::string& path() const { return path_; }
    const Json& doc() const { return *doc_; }

    // The authored tree, built once and never alive in a scene: read its components' fields.
    SceneObject* prototype();

    // A clone named "<name>(Clone)". With worldStays the template's own placement is taken as
    // world placement under the new parent; otherwise as local placement.
    SceneObject* instantiate(SceneObject* parent = nullptr, bool worldStays = false);
    // A clone at a world position and z rotation, optionally under a parent.
    SceneObject* instantiate(Vec3 worldPos, float worldRotZ, SceneObject* parent = nullptr);
    // A clone built ahead and held aside as a prototype is (nothing finds, walks, draws or steps
    // it, none of its life-cycle steps runs) until World::bringIn puts it in the scene.
    SceneObject* instantiateAside();

    // Builds the tree to check it, reporting every problem; the tree is removed again.
    static bool validate(const std::string& path, std::vector<std::string>& errors);

private:
    Template(std::string path, std::unique_ptr<Json> doc, uint64_t gen);
    std::string path_;
    // Its own, taken from the asset cache: the cache may be cleared while clones and prototypes
    // still exist.
    std::unique_ptr<Json> doc_;
    uint64_t gen_;
    ObjRef prototype_;
    // The file the tree is built from, named once per asset root (a clone made in play builds no name).
    const std::string& file();
    std::string file_;
    uint64_t fileGen_ = 0;
};

// Makes scene objects from nodes; life-cycle steps wait until the caller finishes the tree.
struct TreeBuilder {
    bool prototype = false;
    std::vector<std::string>* errors = nullptr;
    std::vector<SceneObject*> built;

    SceneObject* node(const Json& n, SceneObject* parent, LoadContext& ctx, const std::string& where, int depth);
    void components(const Json& list, SceneObject* o, LoadContext& ctx, const std::string& where);
    // A built root joins the scene's roots.
    static void linkRoot(SceneObject* root);
    // The tree's life-cycle steps run.
    static void finish(SceneObject* root);
};

// Builds one node tree; used by templates and scenes. The root is linked under `parent`, or as a
// scene root unless `prototype`. Life-cycle steps run only when `finish` is set.
SceneObject* buildTree(const Json& node, SceneObject* parent, bool prototype, const std::string& file,
                       std::vector<std::string>* errors, bool finish = true);

// A reference to a template whose root carries a T (T = void for any scene-object template).
template <class T = void>
struct TemplateRef {
    std::string path;
    Template* tmpl = nullptr;

    explicit operator bool() const { return tmpl != nullptr; }
    // The prototype's component (authored values), or its root object for T = void.
    auto get() const {
        if constexpr (std::is_void_v<T>) return tmpl ? tmpl->prototype() : nullptr;
        else return tmpl && tmpl->prototype() ? tmpl->prototype()->template getComponent<T>() : static_cast<T*>(nullptr);
    }
    SceneObject* instantiate(SceneObject* parent = nullptr, bool worldStays = false) const {
        return tmpl ? tmpl->instantiate(parent, worldStays) : nullptr;
    }
    SceneObject* instantiate(Vec3 worldPos, float worldRotZ, SceneObject* parent = nullptr) const {
        return tmpl ? tmpl->instantiate(worldPos, worldRotZ, parent) : nullptr;
    }
    bool operator==(const TemplateRef& o) const { return tmpl == o.tmpl; }
};

template <class T>
struct Codec<TemplateRef<T>> {
    static bool read(const Json& j, TemplateRef<T>& out, LoadContext&, std::string& err) {
        out = {};
        if (fieldjson::isNull(j)) return true;
        if (!fieldjson::stringValue(j, out.path)) { err = "expected the path of a template"; return false; }
        std::string e;
        out.tmpl = Template::load(out.path, &e);
        if (!out.tmpl) { err = e; return false; }
        return true;
    }
    static void write(const TemplateRef<T>& t, OrderedJson& out) { fieldjson::setString(out, t.path); }
};

}  // namespace sw
