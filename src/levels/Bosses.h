// A named boss target of one tier; the name also names the knife that beating it unlocks.
#pragma once
#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {

class Circle;

struct Bosses {
    std::string Bossname;
    TemplateRef<Circle> BossTemplate;

    template <class F>
    static void fields(F& f) {
        f.add("Bossname", &Bosses::Bossname).add("BossTemplate", &Bosses::BossTemplate);
    }
};

}  // namespace sw
