#include "platform/ui/Mask.h"

namespace sw::ui {

void Mask::fields(Fields<Mask>& f) { f.add("showMaskGraphic", &Mask::showMaskGraphic); }
SW_REGISTER_COMPONENT(Mask);

}  // namespace sw::ui
