#include "framework/Persistence.h"

#include "platform/scene/World.h"

namespace framework {

void DiscardDuplicate(sw::SceneObject& obj) {
    obj.setActive(false);
    sw::world().destroy(&obj);
}

}  // namespace framework
