// One page of the gun catalogue: kept with the collection, never shown, saved or unlocked.
#pragma once
#include <vector>

#include "collection/ShopGunConfig.h"
#include "collection/ShopPage.h"

namespace sw {

struct GunData : ShopPage {
    std::vector<ShopGunConfig> configs;

    template <class F>
    static void fields(F& f) {
        ShopPage::fields(f);
        f.add("configs", &GunData::configs);
    }
};

}  // namespace sw
