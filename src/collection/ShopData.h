// One page of the knife collection: how its knives unlock, its title art and its knives.
#pragma once
#include <vector>

#include "collection/ShopItemConfig.h"
#include "collection/ShopPage.h"

namespace sw {

struct ShopData : ShopPage {
    // The knives of the page, in display order.
    std::vector<ShopItemConfig> configs;

    template <class F>
    static void fields(F& f) {
        ShopPage::fields(f);
        f.add("configs", &ShopData::configs);
    }
};

}  // namespace sw
