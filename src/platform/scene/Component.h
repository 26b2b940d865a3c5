// Base of every behaviour attached to a scene object, with its life-cycle steps.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/scene/Contacts.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace sw {

class Collider2D;
class IAlpha;
struct ComponentType;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* gameObject() const { return owner_; }
    SlotId slotId() const { return slot_; }
    const ComponentType* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, its object active in the hierarchy, and not being removed.
    bool isLive() const { return live_; }

    template <class T> T* getComponent() const;

    // Role bits (platform/scene/Roles.h) that per-frame walks find it by; 0 for most components.
    // Fixed for a class: read once when the component joins its object, as roleBits().
    virtual uint32_t roles() const { return 0; }
    uint32_t roleBits() const { return roles_; }
    // Its alpha for tweens and animations (platform/scene/Tween.h), or none; found once when it
    // joins its object, so fades every frame need no type lookup.
    IAlpha* asAlpha() const { return alpha_; }
    // Removal asked for (World::destroy); it goes at the end of the frame.
    bool isBeingRemoved() const { return dying_; }

    // Timed sequences owned by this component: stop when it goes or its object is deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Delayed calls, in game seconds; owned like routines.
    RoutineId invoke(float delay, std::function<void()> fn);
    RoutineId invokeRepeating(float delay, float rate, std::function<void()> fn);

protected:
    Component() = default;

    // Life-cycle steps, in the order they come.
    virtual void onCreate() {}   // when created (first time its object is active)
    virtual void onEnable() {}
    virtual void onStart() {}    // before its first per-frame step, the frame after creation
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

public:
    // Physics contacts, delivered after the step to both objects.
    virtual void onCollisionEnter(const Collision2D&) {}
    virtual void onTriggerEnter(Collider2D&) {}

private:
    // Every frame, and at the end of the frame. A class without its own leaves the world's list of
    // that step the first time the empty one here runs, so the frame walks only the classes that
    // have one. Private, so that no override can call these empty ones and be taken for a class
    // without a step.
    virtual void onUpdate();
    virtual void onLateUpdate();

    friend class World;
    friend struct TreeBuilder;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    SlotId slot_;
    int64_t createdFrame_ = 0;
    size_t orderIndex_ = 0;
    uint32_t roles_ = 0;
    IAlpha* alpha_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool dying_ = false;
    // Per step (0 per frame, 1 end of frame): in the world's list; found to have no step.
    bool inSteps_[2] = {false, false};
    bool noStep_[2] = {false, false};
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* c) : id_(c ? static_cast<const Component*>(c)->slotId() : SlotId{}) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& o) : id_(o.id()) {}

    T* get() const {
        Component* c = lookupComponent(id_);
        return c ? static_cast<T*>(c) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    SlotId id() const { return id_; }

private:
    template <class U> friend class Ref;
    SlotId id_;
};

}  // namespace sw
