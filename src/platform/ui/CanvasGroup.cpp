/*
 * Combines the fade groups above an object into one state, multiplying alphas and requiring every
 * counted group to allow input.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"

namespace sw::ui {

void CanvasGroup::fields(Fields<CanvasGroup>& f) {
    f.add("alpha", &CanvasGroup::alpha_)
        .add("interactable", &CanvasGroup::interactable)
        .add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// NaN is caught first because clamp would let it through.
void CanvasGroup::setAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

GroupState groupStateOf(const SceneObject& obj) {
    GroupState s;
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        const CanvasGroup* g = o->withRole<CanvasGroup>(role::kCanvasGroup);
        if (!g || !g->enabled()) continue;
        // Nested alphas of 0.5 and 0.5 give 0.25.
        s.alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // The break follows the merge, so this group still counts and only those above it are
        // ignored.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace sw::ui
