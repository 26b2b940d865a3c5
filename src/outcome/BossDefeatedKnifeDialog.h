// A plain dialog the boss-defeated screen can open about the boss's knife.
#pragma once
#include "framework/BaseDialog.h"

namespace sw {

class BossDefeatedKnifeDialog : public BaseDialog {
public:
    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
    }
};

}  // namespace sw
