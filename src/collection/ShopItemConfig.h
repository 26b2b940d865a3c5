// One knife of the collection: its unlock state, price or video count, name and template.
#pragma once
#include "collection/ShopEntry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {

class Knife;

struct ShopItemConfig : ShopEntry {
    // The knife thrown while this one is equipped; its "gun" child's sprite is the collection picture.
    TemplateRef<Knife> knife;

    template <class F>
    static void fields(F& f) {
        ShopEntry::fields(f);
        f.add("knife", &ShopItemConfig::knife);
    }
};

}  // namespace sw
