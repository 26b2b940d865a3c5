// One page of the saved knife collection: the positions of its unlocked knives.
#pragma once
#include <vector>

namespace sw {

struct ShopSaveItem {
    // Positions of the page's unlocked knives, ascending.
    std::vector<int> unlocks;

    ShopSaveItem() = default;
    explicit ShopSaveItem(std::vector<int> list) : unlocks(std::move(list)) {}

    template <class F>
    static void fields(F& f) {
        f.add("unlocks", &ShopSaveItem::unlocks);
    }
};

}  // namespace sw
