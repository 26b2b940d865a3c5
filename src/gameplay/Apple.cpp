#include "gameplay/Apple.h"

#if defined(SW_HAVE_PHYSICS)
#include "platform/physics/Rigidbody2D.h"
#endif
#if defined(SW_HAVE_RENDER)
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#endif

namespace sw {

void Apple::fields(Fields<Apple>& f) {
#ifdef SW_HAVE_RENDER
    f.add("splatApple", &Apple::splatApple).add("Sprite", &Apple::Sprite);
#endif
    f.add("appleHitSfx", &Apple::appleHitSfx);
}

SW_REGISTER_COMPONENT(Apple);

}  // namespace sw
