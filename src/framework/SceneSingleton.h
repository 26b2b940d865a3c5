// Generic one-instance component base: the instance is found in the scene or created on demand.
#pragma once
#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace sw {

namespace framework_detail {
// The registered component name of a type, else its compiler name.
std::string typeName(const std::type_info& type);
}  // namespace framework_detail

template <class T>
class SceneSingleton : public Component {
public:
    // The single instance: the live one, else an active T found in the scene, else a temporary
    // one made on a new scene object (with a warning). Frame thread only.
    static T* Instance() {
        if (!m_Instance) {
            if (T* found = world().findObjectOfType<T>()) {
                m_Instance = found;
                found->Init();
            } else {
                std::string name = framework_detail::typeName(typeid(T));
                log::warning("No instance of " + name + ", a temporary one is created.");
                SceneObject* holder = world().create("Temp Instance of " + name);
                // Its creation step establishes it as the instance (and calls Init).
                holder->addComponent<T>();
                if (!m_Instance) log::error("Problem during the creation of " + name);
            }
        }
        return m_Instance.get();
    }

    // Called when an instance is established.
    virtual void Init() {}

protected:
    // Derived classes that override these call them first.
    void onCreate() override {
        if (m_Instance) return;  // a second component is neither destroyed nor used
        m_Instance = static_cast<T*>(this);
        m_Instance->Init();
    }
    void onApplicationQuit() override { m_Instance = nullptr; }

    // Reads as none once the instance's scene object is destroyed.
    static inline Ref<T> m_Instance;
};

}  // namespace sw
