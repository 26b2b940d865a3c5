// A scene object: name, tag, layer, hierarchy, transform and its components. Nothing else.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace sw {

class SceneObject {
public:
    std::string name;
    std::string tag;
    int layer = 0;

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    SlotId slotId() const { return slot_; }
    ObjRef ref() const { return ObjRef(this); }

    // Activity: its own flag, and in the hierarchy (itself and every ancestor active).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    SceneObject* child(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
    // Direct child by name, or a path "A/B/C".
    SceneObject* findChild(const std::string& path) const;
    // Keeping world placement converts the current world pose into the new parent's space.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    // Room for this many children, so that adding them later takes no allocation.
    void reserveChildren(size_t n) { children_.reserve(n); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const SceneObject* ancestor) const;
    // "Root/Child/Name" from the top of the hierarchy.
    std::string path() const;

    // Local transform: position (x, y, z), z rotation in degrees, scale.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; localChanged(); }
    float localRotation() const { return localRot_; }
    void setLocalRotation(float deg) { localRot_ = deg; localChanged(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; localChanged(); }

    // The local pose as a matrix, kept until the pose changes.
    const Affine& localMatrix() const;
    // World transform (z of position is the sum of local z values). The matrix is kept until
    // this object's or an ancestor's local pose or parent changes.
    Affine worldMatrix() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDeg);
    Vec3 lossyScale() const;
    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }
    // Bumped on every local change; lets backends notice moves cheaply.
    uint64_t poseVersion() const { return poseVersion_; }
    // Bumped when its list of children or of components changes, a child's own activity or
    // removal changes, or a component is enabled, disabled or marked for removal: a walk kept
    // from an earlier frame is still true for the object while this and poseVersion stand.
    uint64_t structureVersion() const { return structureVersion_; }

    // Components.
    template <class T, class... Args> T* addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    // The n-th (from 0) of getComponents' list, without building the list.
    template <class T> T* nthComponent(int n) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first component (not being removed) with a role bit (Component::roles), as T: no type
    // lookup, for the walks that run every frame. T must be the class that declares the role.
    template <class T> T* withRole(uint32_t role) const;
    // Every role bit of its components (those being removed included), so that the walks pass
    // over an object with none of the roles they look for without reading its components.
    uint32_t componentRoles() const { return componentRoles_; }
    // Adds a component made elsewhere (the template loader); life-cycle as addComponent.
    Component* attach(std::unique_ptr<Component> c, const ComponentType* type);

    // Survives scene changes (only meaningful on a root).
    bool persistent() const { return persistent_; }
    void setPersistent(bool on);
    // Part of a loaded template kept for reading its authored values; never lives in a scene.
    bool isPrototype() const { return prototype_; }
    bool isBeingRemoved() const { return removing_; }

private:
    friend class World;
    friend struct TreeBuilder;
    friend class Component;
    SceneObject() = default;
    void attachPrepared(Component* c);
    void structureChanged() { ++structureVersion_; }
    void localChanged() {
        ++poseVersion_;
        localStale_ = true;
        if (!worldStale_) markWorldStale();
    }
    // Marks this world matrix and those below it for recomputing. A stale matrix has only stale
    // ones below it, so the walk stops at a child already marked.
    void markWorldStale();

    SlotId slot_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{0, 0, 0};
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t poseVersion_ = 0;
    uint64_t structureVersion_ = 0;
    // The local and world matrices as last computed; the drawing and physics read them every
    // frame, and most poses change far less often.
    mutable Affine local_;
    mutable Affine world_;
    mutable bool localStale_ = true;
    mutable bool worldStale_ = true;
    uint32_t componentRoles_ = 0;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool prototype_ = false;
    bool removing_ = false;
    bool pendingRemoval_ = false;
    bool building_ = false;  // fields being applied: life-cycle waits for the whole tree
};

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = c.get();
    attach(std::move(c), nullptr);
    return raw;
}

template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : components_)
        if (!c->dying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::withRole(uint32_t role) const {
    if (!(componentRoles_ & role)) return nullptr;
    for (auto& c : components_)
        if (!c->dying_ && (c->roles_ & role)) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !prototype_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->dying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::nthComponent(int n) const {
    for (auto& c : components_)
        if (!c->dying_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && n-- == 0) return t;
    return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !prototype_) return;
    getComponents<T>(out);
    for (auto* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
}

}  // namespace sw
