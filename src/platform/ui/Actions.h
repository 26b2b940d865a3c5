// Methods that authored data may call: a button's taps name a component and one of its methods.
//
// A component type offers a method once, in its library's registerAll (next to its
// SW_REGISTER_COMPONENT):
//   SW_UI_ACTION(MainMenu, OnPlayClick);
// and a button binds it in a template: "onClick": [{"target": {"ref": "Root/Menu",
// "component": "MainMenu"}, "method": "OnPlayClick"}]. The name is looked up once, when the button
// is created; the tap itself calls a typed function.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw::ui {

namespace actions {
using Call = std::function<void(Component&)>;
// `applies` tells whether a component is of the offering type (or derived from it).
bool add(std::string typeName, std::string method, std::function<bool(const Component*)> applies, Call call);
template <class T>
bool add(const char* typeName, const char* method, void (T::*fn)()) {
    return add(
        typeName, method, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
}
// The call a component offers under `method` (its own type's or a base's), or none.
Call find(const Component& c, const std::string& method);
// Every "Type.method" offered (the asset checker lists them in its messages).
std::vector<std::string> names();
}  // namespace actions

// An authored call: a component of the scene and the name of one of its offered methods.
struct ActionBinding {
    Ref<Component> target;
    std::string method;

    template <class F>
    static void fields(F& f) {
        f.add("target", &ActionBinding::target).add("method", &ActionBinding::method);
    }
};

}  // namespace sw::ui

#define SW_UI_ACTION(Type, Method) ::sw::ui::actions::add<Type>(#Type, #Method, &Type::Method)
