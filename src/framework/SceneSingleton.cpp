/*
 * Finds a readable name for a type: its registered component name, else the demangled C++ name,
 * else the raw one when demangling fails.
 */
#include "framework/SceneSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

namespace sw {

namespace framework_detail {

std::string typeName(const std::type_info& type) {
    if (const ComponentType* t = registry::find(std::type_index(type))) return t->name;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with
    // std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace framework_detail

}  // namespace sw
