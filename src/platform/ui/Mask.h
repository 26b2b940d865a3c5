// Clips the controls below its object to its rectangle (drawing and taps alike).
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Fields.h"

namespace sw::ui {

class Mask : public Component {
public:
    // false: the mask's own graphic is not drawn (it still clips and still takes taps).
    bool showMaskGraphic = true;

    static void fields(Fields<Mask>& f);
    uint32_t roles() const override { return role::kMask; }
};

}  // namespace sw::ui
