#include "outcome/BossDefeatedKnifeDialog.h"

namespace sw {

}  // namespace sw
