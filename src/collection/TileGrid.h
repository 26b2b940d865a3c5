// Lays the children of a page out in rows: a fixed cell size and spacing, centred on the object.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class TileGrid : public Component {
public:
    int columns = 4;
    // Centre-to-centre offsets of neighbouring cells, canvas units.
    Vec2 cell{150, 150};

    static void fields(Fields<TileGrid>& f);

    // Places the children now (also done whenever their number changes).
    void arrange();

protected:
    void onCreate() override { arrange(); }
    void onLateUpdate() override;

private:
    int arranged_ = -1;
};

}  // namespace sw
