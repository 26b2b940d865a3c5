/*
 * Centres the children around the object in rows filled left to right and top to bottom, and does
 * so again in late update when their count differs from the last one arranged.
 */
#include "collection/TileGrid.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace sw {

void TileGrid::fields(Fields<TileGrid>& f) { f.add("columns", &TileGrid::columns).add("cell", &TileGrid::cell); }

void TileGrid::arrange() {
    const auto& children = gameObject()->children();
    const int n = int(children.size());
    const int cols = std::max(1, columns);
    // Rounds up: 6 children in 4 columns make 2 rows.
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        const int row = i / cols, col = i % cols;
        // A short last row is centred too.
        const int inRow = row == rows - 1 ? n - row * cols : cols;
        // With those 6 and a 150 cell, the last row holds 2, at x -75 and 75, y -75.
        const Vec2 at{(float(col) - float(inRow - 1) / 2) * cell.x, (float(rows - 1) / 2 - float(row)) * cell.y};
        if (ui::RectTransform* r = ui::rectOf(children[size_t(i)])) r->setAnchoredPosition(at);
        else children[size_t(i)]->setLocalPosition({at.x, at.y, 0});
    }
    arranged_ = n;
}

void TileGrid::onLateUpdate() {
    if (gameObject()->childCount() != arranged_) arrange();
}

}  // namespace sw
