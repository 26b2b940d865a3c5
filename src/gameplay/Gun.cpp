#include "gameplay/Gun.h"

#include "platform/scene/Fields.h"
#include "platform/runtime/AssetCheck.h"

namespace sw {
SW_REGISTER_COMPONENT(Gun);
// Every document of Knives/Throwers/ is a template with a Gun at its root.
static const bool sw_checked_Gun [[maybe_unused]] = (assetcheck::addTemplates("Knives/Throwers/", "Gun"), true);
}  // namespace sw
