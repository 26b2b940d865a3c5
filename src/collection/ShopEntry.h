// What every entry of a catalogue page has, knife or gun: position, unlock, price and name.
#pragma once
#include <string>

namespace sw {

struct ShopEntry {
    // Position in its page; the collection screen rewrites it when it builds the page.
    int index = 0;
    // Rebuilt from the saved document at every load; the authored value counts on a first run only.
    bool unLock = false;
    // APPLE page: price in apples. WATCH page: rewarded videos still needed (lowered in memory only).
    int value = 0;
    // CHALL and BOSS pages: the challenge's or boss's name, compared exactly.
    std::string name;

    template <class F>
    static void fields(F& f) {
        f.add("index", &ShopEntry::index)
            .add("unLock", &ShopEntry::unLock)
            .add("value", &ShopEntry::value)
            .add("name", &ShopEntry::name);
    }
};

}  // namespace sw
