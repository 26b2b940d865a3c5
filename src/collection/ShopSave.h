// The saved knife collection ("SHOP"): the equipped knife and the unlocks of every page, by position.
#pragma once
#include <vector>

#include "collection/ShopSaveItem.h"

namespace sw {

struct ShopSave {
    // Page of the equipped knife.
    int shopSelected = 0;
    // Position of the equipped knife within that page (a position, not a template).
    int knifeSelected = 0;
    // One entry per catalogue page, in catalogue order.
    std::vector<ShopSaveItem> datas;

    ShopSave() = default;
    // `pages` entries, each with no unlocks.
    explicit ShopSave(int pages) : datas(size_t(pages > 0 ? pages : 0)) {}

    template <class F>
    static void fields(F& f) {
        f.add("shopSelected", &ShopSave::shopSelected)
            .add("knifeSelected", &ShopSave::knifeSelected)
            .add("datas", &ShopSave::datas);
    }
};

}  // namespace sw
