/*
 * Keeps the scene's objects and components in slots with generations, and takes components through
 * their life cycle. A component is registered, created and enabled once its finished object is
 * active, started in a later frame and from then on stepped while it is live. Order comes from
 * creation: order_ holds the scene's components and each step list is sorted by the same index.
 * Removal is either immediate or queued for flushRemovals. Callbacks may change the world at
 * nearly any point, so the walks here rely on handles, blanked entries and buffers lent per
 * nesting level.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Tween.h"

namespace sw {

SceneObject* lookupObject(SlotId id) { return World::get().objectAt(id); }
Component* lookupComponent(SlotId id) { return World::get().componentAt(id); }

ObjRef::ObjRef(const SceneObject* obj) : id_(obj ? obj->slotId() : SlotId{}) {}

World& World::get() {
    static World* w = new World();  // never destroyed: handles may be read during static teardown
    return *w;
}

// Slots are never given back to the vectors, so only a forged handle points past them.
SceneObject* World::objectAt(SlotId id) const {
    SW_ASSERT(id.index < objects_.size(), "an object handle to a slot the world never had");
    if (id.index == 0 || id.index >= objects_.size()) return nullptr;
    const ObjSlot& s = objects_[id.index];
    // Freeing a slot raises its generation, so a handle made with generation 2 gives null once the
    // slot is at 3, even when a new object lives there.
    return s.gen == id.gen ? s.obj.get() : nullptr;
}

Component* World::componentAt(SlotId id) const {
    SW_ASSERT(id.index < comps_.size(), "a component handle to a slot the world never had");
    if (id.index == 0 || id.index >= comps_.size()) return nullptr;
    const CompSlot& s = comps_[id.index];
    return s.gen == id.gen ? s.comp : nullptr;
}

// The object has neither a parent nor a place among the roots yet; linking it is up to the caller.
SceneObject* World::createDetached(const std::string& name, bool prototype) {
    uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        objects_.emplace_back();
    }
    ObjSlot& s = objects_[index];
    s.obj.reset(new SceneObject());
    SceneObject* o = s.obj.get();
    o->slot_ = {index, s.gen};
    o->name = name;
    o->prototype_ = prototype;
    return o;
}

SceneObject* World::create(const std::string& name, SceneObject* parent) {
    // A child of a prototype is a prototype too, so its components also stay out of the creation
    // order.
    SceneObject* o = createDetached(name, parent && parent->prototype_);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        parent->structureChanged();
    } else {
        roots_.push_back(o);
    }
    return o;
}

void World::registerComponent(Component* c, SceneObject* owner, const ComponentType* type) {
    uint32_t index;
    if (!freeComps_.empty()) {
        index = freeComps_.back();
        freeComps_.pop_back();
    } else {
        index = uint32_t(comps_.size());
        comps_.emplace_back();
    }
    comps_[index].comp = c;
    c->slot_ = {index, comps_[index].gen};
    c->owner_ = owner;
    c->roles_ = c->roles();
    owner->componentRoles_ |= c->roles_;
    c->alpha_ = dynamic_cast<IAlpha*>(c);
    if (type) c->type_ = type;
    c->createdFrame_ = Time::frameCount();
    // Components of prototypes get a slot, so handles work, but no place in order_, so runStarts
    // and broadcastQuit pass them by.
    if (!owner->prototype_) {
        c->orderIndex_ = order_.size();
        order_.push_back(c);
    }
}

// Does nothing when the state is already right, so onEnable and onDisable take turns. The flag
// changes before the callback, which may itself ask for another change.
void World::setLive(Component* c, bool live) {
    if (c->live_ == live) return;
    c->live_ = live;
    if (live) {
        // An unstarted component joins the step lists in runStarts, not here, so no update comes
        // before its start.
        if (!c->started_) startsDue_ = true;
        else joinSteps(c);
        c->onEnable();
    } else {
        leaveSteps(c, kUpdate);
        leaveSteps(c, kLateUpdate);
        c->onDisable();
    }
}

std::vector<World::StepEntry>::iterator World::stepAt(std::vector<StepEntry>& entries, size_t order) {
    return std::lower_bound(entries.begin(), entries.end(), order, [](const StepEntry& e, size_t o) { return e.order < o; });
}

void World::joinSteps(Component* c) {
    for (int k : {kUpdate, kLateUpdate}) {
        if (c->inSteps_[k] || c->noStep_[k]) continue;
        c->inSteps_[k] = true;
        StepList& l = steps_[k];
        auto it = stepAt(l.entries, c->orderIndex_);
        // Left and back within one walk: its place is still there.
        if (it != l.entries.end() && it->order == c->orderIndex_) {
            it->comp = c;
            continue;
        }
        // Taken before the insert, which invalidates the iterator. With the cursor at 4, an entry
        // put in at 2 pushes the running component to 5; the cursor moves along, or that component
        // would be stepped twice.
        const size_t at = size_t(it - l.entries.begin());
        l.entries.insert(it, {c->orderIndex_, c});
        // Behind the walk's cursor: the walk has passed its place, as it would have passed it.
        if (l.walking && at <= l.cursor) ++l.cursor;
    }
}

void World::leaveSteps(Component* c, int step) {
    if (!c->inSteps_[step]) return;
    c->inSteps_[step] = false;
    StepList& l = steps_[step];
    auto it = stepAt(l.entries, c->orderIndex_);
    SW_ASSERT(it != l.entries.end() && it->comp == c, "a component missing from its step list");
    if (it == l.entries.end() || it->comp != c) return;
    if (l.walking) {
        // Erasing here would shift the entries under the cursor, so the place is blanked and
        // closed after the walk.
        it->comp = nullptr;
        l.holes = true;
    } else {
        l.entries.erase(it);
    }
}

void World::noStep(Component* c, int step) {
    // Remembered, so joinSteps also leaves the component out when it goes live again.
    c->noStep_[step] = true;
    leaveSteps(c, step);
}

void World::dropStepHoles(StepList& l) {
    std::erase_if(l.entries, [](const StepEntry& e) { return e.comp == nullptr; });
    l.holes = false;
}

// The cursor lives in the list so that joinSteps can shift it, which allows one walk per list at a
// time. The size is read on each turn, so a component that joins ahead of the cursor is stepped in
// the same walk.
template <class Call>
void World::walkSteps(int step, Call call) {
    StepList& l = steps_[step];
    l.walking = true;
    for (l.cursor = 0; l.cursor < l.entries.size(); ++l.cursor)
        if (Component* c = l.entries[l.cursor].comp) {
            SW_ASSERT(c->live_ && c->started_, "a component in a step list that is not live and started");
            call(c);
        }
    l.walking = false;
    if (l.holes) dropStepHoles(l);
}

void World::activate(Component* c) {
    SceneObject* o = c->owner_;
    if (!o || o->prototype_ || o->building_ || c->dying_ || !o->activeInHierarchy()) return;
    if (!c->created_) {
        c->created_ = true;
        c->onCreate();
    }
    // Tested again because onCreate may have disabled or destroyed the component or switched its
    // object off. A disabled component still gets onCreate, but not onEnable.
    if (c->enabled_ && !c->dying_ && o->activeInHierarchy()) setLive(c, true);
}

// Borrows the walk buffers of the next nesting level, emptied, for the lifetime of the lease.
class WalkLease {
public:
    // Leases must end in the reverse of the order they began. Outer ones keep pointers into
    // walks_, so growing it must not move its elements.
    explicit WalkLease(World& w) : w_(w) {
        if (w.walkDepth_ == w.walks_.size()) w.walks_.emplace_back();
        b_ = &w.walks_[w.walkDepth_++];
        b_->tree.clear();
        b_->refs.clear();
        b_->pending.clear();
        b_->later.clear();
        b_->slots.clear();
    }
    ~WalkLease() { --w_.walkDepth_; }
    WalkLease(const WalkLease&) = delete;
    WalkLease& operator=(const WalkLease&) = delete;
    World::WalkBuffers* operator->() const { return b_; }

private:
    World& w_;
    World::WalkBuffers* b_;
};

// Appends parents before their children; removeTree relies on this when it walks the list
// backwards.
void World::collect(SceneObject* obj, std::vector<SceneObject*>& out) const {
    out.push_back(obj);
    for (auto* ch : obj->children_) collect(ch, out);
}

void World::refreshTree(SceneObject* obj) {
    WalkLease walk(*this);
    collect(obj, walk->tree);
    std::vector<ObjRef>& refs = walk->refs;
    refs.assign(walk->tree.begin(), walk->tree.end());
    // Callbacks may change the hierarchy: check each object again through its handle.
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o || o->removing_) continue;
        bool active = o->activeInHierarchy();
        // Goes by index because a callback may attach components while the list is walked; those
        // are reached too.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (active) activate(c);
            else if (c->live_) setLive(c, false);
        }
    }
}

// The flags are cleared on the whole tree before any callback runs, so an onCreate that reaches
// another object of the tree doesn't find it still building.
void World::finishBuild(SceneObject* root) {
    {
        WalkLease walk(*this);
        collect(root, walk->tree);
        for (auto* o : walk->tree) o->building_ = false;
    }
    if (root->prototype_) return;
    refreshTree(root);
}

void World::bringIn(SceneObject* aside) {
    if (!aside || !aside->prototype_ || aside->parent_ || aside->removing_) return;
    {
        WalkLease walk(*this);
        collect(aside, walk->tree);
        for (SceneObject* o : walk->tree) {
            o->prototype_ = false;
            for (auto& c : o->components_) {
                // The components take their places in the creation order now, behind those already
                // in the scene, and with this frame as their creation frame they start in a later
                // one.
                c->orderIndex_ = order_.size();
                c->createdFrame_ = Time::frameCount();
                order_.push_back(c.get());
            }
        }
    }
    linkRoot(aside);
    finishBuild(aside);
}

void World::unlinkRoot(SceneObject* obj) {
    auto it = std::find(roots_.begin(), roots_.end(), obj);
    if (it != roots_.end()) roots_.erase(it);
}

void World::linkRoot(SceneObject* obj, int index) {
    // With three roots, index 1 makes the object the second, while -1 or 3 puts it at the end.
    if (index < 0 || index >= int(roots_.size())) roots_.push_back(obj);
    else roots_.insert(roots_.begin() + index, obj);
}

// At time 10 a delay of 2 queues the removal for the first flush at 12 or later. The entry holds a
// handle, so an object removed earlier, or queued twice, does no harm.
void World::destroy(SceneObject* obj, float delay) {
    if (!obj || obj->removing_) return;
    if (delay <= 0) obj->pendingRemoval_ = true;
    pendingRemoval_.push_back({ObjRef(obj), Time::time() + std::max(0.0f, delay)});
}

void World::destroyImmediate(SceneObject* obj) {
    if (obj) removeTree(obj);
}

void World::destroy(Component* c) {
    if (!c || c->dying_) return;
    pendingComponentRemoval_.push_back(c->slot_);
    // Keeps activate from enabling it again; onDisable and onDestroy wait for flushRemovals.
    c->dying_ = true;
    if (c->owner_) c->owner_->structureChanged();
}

// Its slot, handles, sequences and list places go; the object still owns the component itself.
void World::freeComponent(Component* c) {
    leaveSteps(c, kUpdate);
    leaveSteps(c, kLateUpdate);
    routines::stopOwnedBy(c->slot_);
    CompSlot& cs = comps_[c->slot_.index];
    cs.comp = nullptr;
    ++cs.gen;
    freeComps_.push_back(c->slot_.index);
    if (!c->owner_->prototype_ && c->orderIndex_ < order_.size() && order_[c->orderIndex_] == c) {
        // Blanked instead of erased, since the components behind it are found by their index;
        // flushRemovals closes the gap.
        order_[c->orderIndex_] = nullptr;
        orderDirty_ = true;
    }
}

void World::removeTree(SceneObject* obj) {
    if (obj->removing_) return;
    WalkLease walk(*this);
    std::vector<SceneObject*>& tree = walk->tree;
    collect(obj, tree);
    for (auto* o : tree) {
        // Marked on the whole tree before any callback, so a callback that removes part of it
        // again returns at once.
        o->removing_ = true;
        if (o->parent_) o->parent_->structureChanged();
    }
    for (auto* o : tree)
        for (auto& c : o->components_)
            if (c->live_) setLive(c.get(), false);
    // Runs after onDisable has been called throughout the tree, and skips components that never
    // had onCreate.
    for (auto* o : tree)
        for (auto& c : o->components_)
            if (c->created_) c->onDestroy();
    // The callbacks may have added children; free whatever hangs below now.
    tree.clear();
    collect(obj, tree);
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
        obj->parent_->structureChanged();
        obj->parent_ = nullptr;
        obj->markWorldStale();
    } else {
        unlinkRoot(obj);
    }
    for (auto* o : tree)
        for (auto& c : o->components_) freeComponent(c.get());
    // Children go before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        uint32_t index = o->slot_.index;
        ObjSlot& s = objects_[index];
        // The slot is emptied and its generation raised before the object is destroyed, so a
        // lookup made during destruction gives null.
        ++s.gen;
        std::unique_ptr<SceneObject> dead = std::move(s.obj);
        freeObjects_.push_back(index);
        dead.reset();
    }
}

void World::flushRemovals() {
    // Components first: their objects may be removed below as well.
    WalkLease walk(*this);
    // Repeats because onDisable and onDestroy may queue more components.
    while (!pendingComponentRemoval_.empty()) {
        // Swapped with a kept buffer: both keep their storage.
        std::vector<SlotId>& list = walk->slots;
        list.clear();
        list.swap(pendingComponentRemoval_);
        for (SlotId id : list) {
            // Its object may have gone meanwhile.
            Component* c = componentAt(id);
            if (!c) continue;
            if (c->live_) setLive(c, false);
            if (c->created_) c->onDestroy();
            freeComponent(c);
            SceneObject* o = c->owner_;
            auto& v = o->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
            // Built anew from the components that are left, because another one may hold the same
            // role and clearing the bits would lose it.
            o->componentRoles_ = 0;
            for (auto& p : v) o->componentRoles_ |= p->roles_;
            o->structureChanged();
        }
    }
    if (!pendingRemoval_.empty()) {
        double now = Time::time();
        std::vector<Pending>& list = walk->pending;
        list.swap(pendingRemoval_);
        for (auto& p : list) {
            SceneObject* o = p.obj.get();
            if (!o) continue;
            // Removals that the callbacks ask for go to the emptied queue and wait for the next
            // flush.
            if (p.at <= now) removeTree(o);
            else walk->later.push_back(p);
        }
        // Removals asked for meanwhile come first, as before.
        pendingRemoval_.insert(pendingRemoval_.end(), walk->later.begin(), walk->later.end());
    }
    // Not while the steps are walked (a removal flushed from inside a step): their places are
    // read by creation index.
    if (orderDirty_ && !steps_[kUpdate].walking && !steps_[kLateUpdate].walking) {
        // Closes the gaps in place: A, null, C, D becomes A, C, D, with C going from index 2 to 1
        // and D from 3 to 2.
        size_t w = 0;
        for (size_t i = 0; i < order_.size(); ++i) {
            if (!order_[i]) continue;
            order_[i]->orderIndex_ = w;
            order_[w++] = order_[i];
        }
        order_.resize(w);
        orderDirty_ = false;
        // The same order renumbered: the lists stay sorted.
        for (StepList& l : steps_)
            for (StepEntry& e : l.entries) e.order = e.comp->orderIndex_;
    }
}

void World::runStarts() {
    // Only a component going live unstarted makes a start due (setLive): most frames walk nothing.
    if (!startsDue_) return;
    // Cleared before the loop, so a component that goes live inside an onStart can set it again
    // for the next run.
    startsDue_ = false;
    int64_t frame = Time::frameCount();
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (!c || !c->live_ || c->started_) continue;
        if (c->createdFrame_ >= frame) {
            startsDue_ = true;  // made this frame: it starts on the next
            continue;
        }
        c->started_ = true;
        // Joins before onStart: if the callback disables the component, setLive can take it out of
        // the lists again.
        joinSteps(c);
        c->onStart();
    }
}

void World::runUpdates() {
    walkSteps(kUpdate, [](Component* c) { c->onUpdate(); });
}

void World::runLateUpdates() {
    walkSteps(kLateUpdate, [](Component* c) { c->onLateUpdate(); });
}

void World::broadcastQuit() {
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = order_[i]; c && c->created_) c->onApplicationQuit();
}

// With a path such as HUD/Score the first part must name an active root and the rest goes to
// findChild; roots sharing the name are tried in turn. A plain name is searched parents first, in
// scene order.
SceneObject* World::find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        std::string first = nameOrPath.substr(0, slash);
        for (auto* r : roots_) {
            if (r->name != first || !r->activeInHierarchy()) continue;
            SceneObject* o = r->findChild(nameOrPath.substr(slash + 1));
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An inactive object hides everything below it, so what is found is active all the way up.
        if (!o->activeSelf_ || o->removing_) continue;
        if (o->name == nameOrPath) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// The list holds plain pointers, so fn may queue removals with destroy but must not free objects
// at once. Objects that fn adds are not visited.
void World::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::vector<SceneObject*> all;
    for (auto* r : roots_) collect(r, all);
    for (auto* o : all) fn(*o);
}

size_t World::objectCount() const {
    std::vector<SceneObject*> all;
    for (auto* r : roots_) collect(r, all);
    return all.size();
}

void World::clearScene() {
    // A copy, because removeTree takes each root out of roots_.
    auto roots = roots_;
    for (auto* r : roots)
        if (!r->persistent_) removeTree(r);
}

void World::reset() {
    auto roots = roots_;
    for (auto* r : roots) removeTree(r);
    // What is left without a parent is outside the scene's roots, such as prototypes and clones
    // held aside; children go with their parents.
    for (size_t i = 1; i < objects_.size(); ++i)
        if (objects_[i].obj && !objects_[i].obj->parent_) removeTree(objects_[i].obj.get());
    pendingRemoval_.clear();
    pendingComponentRemoval_.clear();
    // Both queues are empty by now, so this call just closes the gaps in order_.
    flushRemovals();
    routines::clear();
}

}  // namespace sw
