/*
 * Registers showMaskGraphic, the mask's one field, under its own name.
 */
#include "platform/ui/Mask.h"

namespace sw::ui {

void Mask::fields(Fields<Mask>& f) { f.add("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace sw::ui
