// Lays the active children of a counter out in a row, a column or a grid, centred or from the
// first one; the counters and the lists of screens add and remove entries and leave the placing to this.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class IconLayout : public Component {
public:
    // Offset from one icon to the next, in the object's local units (canvas units under a canvas).
    Vec2 step{0, 40};
    // Centre the row on the object; otherwise the first icon sits at the object's origin.
    bool centered = false;
    // Lay the last child at the origin and the first furthest along (a column spent from the top).
    bool reverse = false;
    // A grid: this many children a line along `step`, then the next line one `rowStep` further
    // (centring applies to each line). 0: a single line.
    int columns = 0;
    Vec2 rowStep{0, -40};

    static void fields(Fields<IconLayout>& f);

    // Places the children now (also done at the end of every frame).
    void arrange();

protected:
    void onLateUpdate() override;
};

}  // namespace sw
