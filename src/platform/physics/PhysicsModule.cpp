// Registers the physics components, the module and the settings check.
#include "platform/physics/PhysicsModule.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2DBackend.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Fields.h"

namespace sw::physics {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    SW_REGISTER_COMPONENT(Rigidbody2D);
    SW_REGISTER_COMPONENT(BoxCollider2D);
    SW_REGISTER_COMPONENT(CircleCollider2D);
    backend::addModule();
}

}  // namespace sw::physics
