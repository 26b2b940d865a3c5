// Generation-checked handles: references to scene objects and components that read as none
// once their target is removed.
#pragma once
#include <cstddef>
#include <cstdint>

namespace sw {

class SceneObject;
class Component;

struct SlotId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t gen = 0;
    constexpr bool operator==(const SlotId&) const = default;
};

SceneObject* lookupObject(SlotId id);
Component* lookupComponent(SlotId id);

class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(const SceneObject* obj);
    SceneObject* get() const { return lookupObject(id_); }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return id_ == o.id_; }
    SlotId id() const { return id_; }

private:
    SlotId id_;
};

}  // namespace sw
