#include "outcome/BossDefeatedKnifeDialog.h"

namespace sw {

SW_REGISTER_COMPONENT(BossDefeatedKnifeDialog);

}  // namespace sw
