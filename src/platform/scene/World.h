// The registry of every scene object and component: creation, life-cycle steps, removal, lookup.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Room.h"
#include "platform/scene/SceneObject.h"

namespace sw {

class World {
public:
    static World& get();

    // A new active root object (or a child of `parent`), in the running scene.
    SceneObject* create(const std::string& name, SceneObject* parent = nullptr);

    // A tree built aside (Template::instantiateAside) joins the running scene as a root, as if it
    // were made now: its components take their places in creation order and their creation frame
    // now, then its life-cycle steps run as a new clone's do.
    void bringIn(SceneObject* aside);

    // Removal at the end of the frame (the object keeps working until then), or at once.
    void destroy(SceneObject* obj, float delay = 0);
    void destroyImmediate(SceneObject* obj);
    void destroy(Component* c);

    // Active objects only, by name or by "Root/Child" path.
    SceneObject* find(const std::string& nameOrPath) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object of the scenes in hierarchy order (depth first).
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;
    size_t objectCount() const;

    // Frame phases, called by the frame loop in this order.
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void flushRemovals();
    void broadcastQuit();

    // Removes every root that does not survive scene changes (scene replacement).
    void clearScene();
    // Removes everything, persistent objects and prototypes included (tests, shutdown).
    void reset();

private:
    // The scene model's own side: objects, components, the tree builder and handles.
    friend class SceneObject;
    friend class Component;
    friend class Template;
    friend struct TreeBuilder;
    friend SceneObject* lookupObject(SlotId id);
    friend Component* lookupComponent(SlotId id);

    World() = default;
    SceneObject* createDetached(const std::string& name, bool prototype);
    void registerComponent(Component* c, SceneObject* owner, const ComponentType* type);
    void activate(Component* c);
    void refreshTree(SceneObject* obj);
    void unlinkRoot(SceneObject* obj);
    void linkRoot(SceneObject* obj, int index = -1);
    SceneObject* objectAt(SlotId id) const;
    Component* componentAt(SlotId id) const;
    void finishBuild(SceneObject* root);

    struct ObjSlot {
        std::unique_ptr<SceneObject> obj;
        uint32_t gen = 1;
    };
    struct CompSlot {
        Component* comp = nullptr;
        uint32_t gen = 1;
    };
    void removeTree(SceneObject* obj);
    void setLive(Component* c, bool live);
    void freeComponent(Component* c);

    // The components that take a per-frame or end-of-frame step: live, started and of a class
    // with that step, in creation order (each entry keeps the creation index it sorts by). The
    // steps' walk reads the list as it changes: an entry that leaves during the walk is emptied
    // in place (holes are dropped after the walk), one that joins before the walk's cursor moves
    // the cursor on, so the walk sees exactly what a walk over every component would.
    static constexpr int kUpdate = 0, kLateUpdate = 1;
    struct StepEntry {
        size_t order;
        Component* comp;
    };
    struct StepList {
        std::vector<StepEntry> entries;
        size_t cursor = 0;
        bool walking = false;
        bool holes = false;
    };
    static std::vector<StepEntry>::iterator stepAt(std::vector<StepEntry>& entries, size_t order);
    void joinSteps(Component* c);
    void leaveSteps(Component* c, int step);
    void noStep(Component* c, int step);
    void dropStepHoles(StepList& list);
    template <class Call> void walkSteps(int step, Call call);
    void collect(SceneObject* obj, std::vector<SceneObject*>& out) const;

    std::vector<ObjSlot> objects_{1};
    std::vector<uint32_t> freeObjects_;
    std::vector<CompSlot> comps_{1};
    std::vector<uint32_t> freeComps_;
    std::vector<Component*> order_;  // creation order, null where removed
    std::vector<SceneObject*> roots_;
    struct Pending {
        ObjRef obj;
        double at;
    };
    // Removals waiting for the end of the frame (or their delay); it trades storage with the
    // walk buffers' `pending` each frame, and both start with room for a busy frame's removals,
    // so steady play never grows them.
    static constexpr size_t kRemovalRoom = 256;
    std::vector<Pending> pendingRemoval_ = withRoom<Pending>(kRemovalRoom);
    std::vector<SlotId> pendingComponentRemoval_;
    bool orderDirty_ = false;
    StepList steps_[2];

    // Kept buffers for the tree walks, one set per nesting level: a walk's callbacks may start
    // another walk. A deque so that a new level leaves the ones in use where they are.
    struct WalkBuffers {
        std::vector<SceneObject*> tree;
        std::vector<ObjRef> refs;
        std::vector<Pending> pending = withRoom<Pending>(kRemovalRoom), later = withRoom<Pending>(kRemovalRoom);
        std::vector<SlotId> slots;
    };
    friend class WalkLease;
    std::deque<WalkBuffers> walks_;
    // Some live component may still wait for its first-frame step; false only when none does.
    bool startsDue_ = false;
    size_t walkDepth_ = 0;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (Component* c : order_) {
        if (!c || c->dying_ || !c->gameObject() || c->gameObject()->isPrototype()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
void World::findObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Component* c : order_) {
        if (!c || c->dying_ || !c->gameObject() || c->gameObject()->isPrototype()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
}

inline World& world() { return World::get(); }

}  // namespace sw
