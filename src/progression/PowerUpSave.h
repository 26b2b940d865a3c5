// One unlocked power-up in the saved track: its catalogue position and value.
#pragma once

namespace sw {

struct PowerUpSave {
    // Position of the entry in the catalogue.
    int id = 0;
    // Always written true; not read back.
    bool unlock = true;
    int value = 0;

    PowerUpSave() = default;
    PowerUpSave(int position, int v) : id(position), unlock(true), value(v) {}

    template <class F>
    static void fields(F& f) {
        f.add("id", &PowerUpSave::id).add("unlock", &PowerUpSave::unlock).add("value", &PowerUpSave::value);
    }
};

}  // namespace sw
