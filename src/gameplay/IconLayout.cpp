#include "gameplay/IconLayout.h"

#include "platform/scene/SceneObject.h"

namespace sw {

void IconLayout::fields(Fields<IconLayout>& f) {
    f.add("step", &IconLayout::step).add("centered", &IconLayout::centered).add("reverse", &IconLayout::reverse);
}

void IconLayout::onLateUpdate() { arrange(); }

void IconLayout::arrange() {
    SceneObject* self = gameObject();
    int shown = 0;
    for (SceneObject* c : self->children())
        if (c->activeSelf() && !c->isBeingRemoved()) ++shown;
    const float first = centered ? -0.5f * float(shown - 1) : 0.0f;
    int i = 0;
    for (SceneObject* c : self->children()) {
        if (!c->activeSelf() || c->isBeingRemoved()) continue;
        const float k = first + float(reverse ? shown - 1 - i : i);
        ++i;
        const Vec3 p = c->localPosition();
        if (p.x != step.x * k || p.y != step.y * k) c->setLocalPosition({step.x * k, step.y * k, p.z});
    }
}

SW_REGISTER_COMPONENT(IconLayout);

}  // namespace sw
