#include "framework/GameController.h"

namespace sw {

}  // namespace sw
