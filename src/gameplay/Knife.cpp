#include "gameplay/Knife.h"

#if defined(SW_HAVE_PHYSICS)
#include "platform/physics/Rigidbody2D.h"
#endif
#if defined(SW_HAVE_RENDER)
#include "platform/render/SpriteRenderer.h"
#endif

namespace sw {

void Knife::fields(Fields<Knife>& f) {
    f.add("speed", &Knife::speed).add("isFire", &Knife::isFire).add("isHitted", &Knife::isHitted);
#ifdef SW_HAVE_PHYSICS
    f.add("rb", &Knife::rb);
#endif
    f.add("thudsfx", &Knife::thudsfx).add("ThrowKnifeSfx", &Knife::ThrowKnifeSfx);
#ifdef SW_HAVE_RENDER
    f.add("sprRend", &Knife::sprRend);
#endif
    f.add("gun", &Knife::gun).add("index", &Knife::index);
}

SW_REGISTER_COMPONENT(Knife);

}  // namespace sw
