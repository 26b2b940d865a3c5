// What every catalogue page has, of knives or of guns: how it unlocks, its price and title art.
#pragma once
#include "collection/ShopType.h"
#include "platform/scene/AssetRef.h"

namespace sw {

struct ShopPage {
    ShopType type = ShopType::APPLE;
    // APPLE page: apples for a random unlock on this page; other pages offer none.
    int value = 0;
    SpriteRef titleIamge;
    SpriteRef bgTitleImage;

    template <class F>
    static void fields(F& f) {
        f.add("type", &ShopPage::type)
            .add("value", &ShopPage::value, Range{0, 1000000})
            .add("titleIamge", &ShopPage::titleIamge)
            .add("bgTitleImage", &ShopPage::bgTitleImage);
    }
};

}  // namespace sw
