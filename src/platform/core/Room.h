// Storage made before it is needed: a list that steady play fills and empties again keeps the room
// it starts with, so no frame grows it.
#pragma once
#include <cstddef>
#include <vector>

namespace sw {

template <class T>
std::vector<T> withRoom(size_t n) {
    std::vector<T> v;
    v.reserve(n);
    return v;
}

}  // namespace sw
