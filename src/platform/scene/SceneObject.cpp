/*
 * Keeps the object tree: parent and child links, activity, and a 2D pose with a separately summed
 * z. The local position, rotation and scale are the source of truth; the matrices are caches,
 * marked stale by a change and recomputed when next read. Structural changes raise version
 * counters, and outside prototypes and trees still being built they are passed on to World, which
 * also holds the list of roots. Losing activity stops the timed sequences that depended on it.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/World.h"

namespace sw {

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    // Only this object's own removal flag counts here; the ancestors are asked for their active
    // flag alone.
    return !removing_;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    structureChanged();
    // The parent's version covers its children's own activity, so a walk kept for the parent must
    // be invalidated too.
    if (parent_) parent_->structureChanged();
    if (prototype_ || building_) return;
    World::get().refreshTree(this);
    // Timed sequences of a deactivated object stop; they do not resume on reactivation.
    if (!on) routines::dropInactive();
}

// Empty parts stay in place, so "A//B" equals "A/B", a leading slash does not jump to the root,
// and an empty path returns this object. ".." above a root gives null. The first child with a
// matching name is taken, with no return to try a later namesake.
SceneObject* SceneObject::findChild(const std::string& path) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == ".") {
            // stay
        } else if (part == "..") {
            cur = cur->parent_;
        } else {
            const SceneObject* next = nullptr;
            for (auto* ch : cur->children_)
                if (ch->name == part && !ch->removing_) { next = ch; break; }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p == this || (p && p->isChildOf(this))) {
        log::error("cannot make \"" + name + "\" a child of its own descendant");
        return;
    }
    // The world pose is read while the old parent is still linked; after the relinking these calls
    // would answer for the new one.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    World& w = World::get();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_->structureChanged();
    } else if (!prototype_) {
        w.unlinkRoot(this);
    }
    parent_ = p;
    structureChanged();
    if (p) {
        p->children_.push_back(this);
        p->structureChanged();
        // The persistent flag belongs to roots, so gaining a parent clears it, and becoming a root
        // again does not bring it back.
        persistent_ = false;
    } else if (!prototype_) {
        w.linkRoot(this);
    }
    if (worldPositionStays) {
        if (p) {
            Vec2 lp = p->worldMatrix().inverse().apply(wp.xy());
            localPos_ = {lp.x, lp.y, wp.z - p->position().z};
            localRot_ = wr - p->rotation();
            Vec3 ps = p->lossyScale();
            // Divides per axis: world scale 6 under a parent scale of 2 gives 3. A parent axis
            // scaled to zero cannot be divided by, so the local scale becomes 0 there.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPos_ = wp;
            localRot_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values were left alone, because the new parent alone makes the
    // world matrices of this object and its descendants out of date.
    localChanged();
    if (!prototype_ && !building_ && !removing_) w.refreshTree(this);
    if (!activeInHierarchy()) routines::dropInactive();
}

// An object found in neither list reads 0, the same as the first sibling.
int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : World::get().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // The index counts the list without this object: moving A to 1 in A, B, C gives B, A, C.
        // Too large an index puts it last.
        index = std::clamp(index, 0, int(sib.size()));
        sib.insert(sib.begin() + index, this);
        parent_->structureChanged();
    } else if (!prototype_) {
        World& w = World::get();
        w.unlinkRoot(this);
        w.linkRoot(this, std::max(0, index));
    }
}

std::string SceneObject::path() const {
    std::string p = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

void SceneObject::markWorldStale() {
    worldStale_ = true;
    for (SceneObject* ch : children_)
        if (!ch->worldStale_) ch->markWorldStale();
}

const Affine& SceneObject::localMatrix() const {
    if (localStale_) {
        local_ = Affine::trs(localPos_.xy(), localRot_, localScale_.xy());
        localStale_ = false;
    }
    return local_;
}

// Brings the ancestors up to date first, so a fresh matrix has no stale one above it.
// markWorldStale() relies on this when it stops at a child already marked.
Affine SceneObject::worldMatrix() const {
    if (worldStale_) {
        world_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
        worldStale_ = false;
    }
    return world_;
}

// The matrix covers x and y only; z is a plain sum that ignores scale, so local values 1, 2 and
// 0.5 down the chain give 3.5.
Vec3 SceneObject::position() const {
    if (!parent_) return localPos_;
    Affine m = worldMatrix();
    float z = 0;
    for (const SceneObject* o = this; o; o = o->parent_) z += o->localPos_.z;
    return {m.tx, m.ty, z};
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    // Undoes the parent's matrix: with the parent at x 10, unrotated and scaled by 2, world x 16
    // becomes local x 3.
    Vec2 lp = parent_->worldMatrix().inverse().apply(world.xy());
    setLocalPosition({lp.x, lp.y, world.z - parent_->position().z});
}

// A plain sum in degrees, not wrapped: 200 under 200 reads 400.
float SceneObject::rotation() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->parent_) r += o->localRot_;
    return r;
}

void SceneObject::setRotation(float worldDeg) { setLocalRotation(worldDeg - (parent_ ? parent_->rotation() : 0)); }

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
    return s;
}

// The object owns the component from here on. Registration comes before activation, and activation
// is left out for prototypes and for trees still being built.
Component* SceneObject::attach(std::unique_ptr<Component> c, const ComponentType* type) {
    Component* raw = c.get();
    components_.push_back(std::move(c));
    structureChanged();
    World::get().registerComponent(raw, this, type);
    if (!building_ && !prototype_) World::get().activate(raw);
    return raw;
}

// The flag is set on the topmost ancestor, so persistent() asked on a child does not show it.
void SceneObject::setPersistent(bool on) {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->persistent_ = on;
}

}  // namespace sw
