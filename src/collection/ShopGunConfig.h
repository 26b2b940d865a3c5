// One thrower of the gun catalogue: the fields of a knife entry with a Gun template instead.
#pragma once
#include "collection/ShopEntry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {

class Gun;

struct ShopGunConfig : ShopEntry {
    TemplateRef<Gun> gun;

    template <class F>
    static void fields(F& f) {
        ShopEntry::fields(f);
        f.add("gun", &ShopGunConfig::gun);
    }
};

}  // namespace sw
