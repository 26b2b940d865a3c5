/*
 * Recomputes the place of every shown child at each late update, so children may be added, hidden
 * or removed without telling the layout.
 */
#include "gameplay/IconLayout.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace sw {

void IconLayout::fields(Fields<IconLayout>& f) {
    f.add("step", &IconLayout::step)
        .add("centered", &IconLayout::centered)
        .add("reverse", &IconLayout::reverse)
        .add("columns", &IconLayout::columns)
        .add("rowStep", &IconLayout::rowStep);
}

void IconLayout::onLateUpdate() { arrange(); }

void IconLayout::arrange() {
    SceneObject* self = gameObject();
    int shown = 0;
    for (SceneObject* c : self->children())
        if (c->activeSelf() && !c->isBeingRemoved()) ++shown;
    const int perLine = columns > 0 ? columns : shown;
    int i = 0;
    for (SceneObject* c : self->children()) {
        if (!c->activeSelf() || c->isBeingRemoved()) continue;
        // Reversing changes only the slot number, so three icons take slots 2, 1 and 0.
        const int n = reverse ? shown - 1 - i : i;
        ++i;
        const int line = perLine > 0 ? n / perLine : 0;
        // The last line may be shorter: five icons in columns of three leave two, which centring
        // puts at -0.5 and 0.5 steps.
        const int inLine = std::min(perLine, shown - line * perLine);
        const float first = centered ? -0.5f * float(inLine - 1) : 0.0f;
        const float k = first + float(n - line * perLine);
        const float x = step.x * k + rowStep.x * float(line), y = step.y * k + rowStep.y * float(line);
        const Vec3 p = c->localPosition();
        if (p.x != x || p.y != y) c->setLocalPosition({x, y, p.z});
    }
}

}  // namespace sw
