/*
 * Rebuilds the row of stage icons under its own object. The children are the only record of the
 * row, so GetImageStages reads them back in order.
 */
#include "gameplay/StageCounter.h"

#include <string>

#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace sw {

void StageCounter::fields(Fields<StageCounter>& f) {
    f.add("numStageTemplate", &StageCounter::numStageTemplate).add("bossStageTemplate", &StageCounter::bossStageTemplate);
}

void StageCounter::SetCounter(int count) {
    if (count <= 0) return;
    DestroyChilds();
    auto add = [this](const TemplateRef<>& tmpl, const std::string& name) {
        if (SceneObject* icon = tmpl.instantiate(gameObject())) {
            icon->name = name;
            icon->setLocalScale({1, 1, 1});
        }
    };
    // A count of 5 gives "1" to "4" and then "Boss"; a count of 1 gives only "Boss".
    for (int i = 1; i <= count - 1; ++i) add(numStageTemplate, std::to_string(i));
    add(bossStageTemplate, "Boss");
}

std::vector<Ref<ui::Image>> StageCounter::GetImageStages() const {
    std::vector<Ref<ui::Image>> images;
    // A child without an image still adds a null entry, so indices match the children.
    for (SceneObject* child : gameObject()->children()) images.push_back(child->getComponent<ui::Image>());
    return images;
}

void StageCounter::DestroyChilds() {
    SceneObject* self = gameObject();
    while (self->childCount() > 0) {
        SceneObject* first = self->child(0);
        // Detaching shortens the child list at once, which is what lets the loop end.
        first->setParent(nullptr, false);
        world().destroy(first);
    }
}

}  // namespace sw
