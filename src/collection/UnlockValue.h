// One unlock hint of the collection screen: the group shown for a page kind and its variable text.
#pragma once
#include <string>

#include "collection/ShopType.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Label.h"

namespace sw {

struct UnlockValue {
    ShopType type = ShopType::APPLE;
    ObjRef obj;
    Ref<ui::Label> valueText;

    template <class F>
    static void fields(F& f) {
        f.add("type", &UnlockValue::type).add("obj", &UnlockValue::obj).add("valueText", &UnlockValue::valueText);
    }

    void SetActive(bool active) const {
        if (SceneObject* o = obj.get()) o->setActive(active);
    }
    void SetValue(int value) const { SetValue(std::to_string(value)); }
    void SetValue(const std::string& value) const {
        if (ui::Label* l = valueText.get()) l->setText(value);
    }
};

}  // namespace sw
