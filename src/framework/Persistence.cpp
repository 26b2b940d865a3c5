/*
 * Deactivates a surplus object first, then hands it to the world for destruction.
 */
#include "framework/Persistence.h"

#include "platform/scene/World.h"

namespace sw {

namespace framework {

void DiscardDuplicate(SceneObject& obj) {
    obj.setActive(false);
    world().destroy(&obj);
}

}  // namespace framework

}  // namespace sw
