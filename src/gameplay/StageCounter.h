// The row of stage icons on the play screen: numbered stages of the cycle, then the boss.
#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {
namespace ui {
class Image;
}

class StageCounter : public Component {
public:
    // A numbered stage icon and the boss stage icon (images).
    TemplateRef<> numStageTemplate;
    TemplateRef<> bossStageTemplate;

    static void fields(Fields<StageCounter>& f);

    // count - 1 numbered icons "1", "2", ... and one "Boss"; nothing when count <= 0.
    void SetCounter(int count);
    // The image of each child, in child order.
    std::vector<Ref<ui::Image>> GetImageStages() const;
    void DestroyChilds();
};

}  // namespace sw
