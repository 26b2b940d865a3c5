// Rows, columns and grids of a layout: centred lines, the short last line, reversed order.
#include <gtest/gtest.h>

#include "gameplay/IconLayout.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

// Each row gives a layout's settings and the local positions its children should take. One test
// builds that layout in an emptied world, calls arrange() and compares every visible child with
// the row, so a new rule needs just a new row. want must hold one entry per child.
struct Case {
    const char* what;
    int children, columns;
    bool centered, reverse;
    std::vector<sw::Vec2> want;
};

TEST(IconLayout, PlacesEachActiveChildOnItsLineAndColumn) {
    const Case cases[] = {
        {"a column from the origin", 3, 0, false, false, {{0, 0}, {0, 40}, {0, 80}}},
        {"a centred column", 3, 0, true, false, {{0, -40}, {0, 0}, {0, 40}}},
        {"a column spent from the top", 3, 0, false, true, {{0, 80}, {0, 40}, {0, 0}}},
        {"a grid of two columns, the last line centred on its own", 5, 2, true, false,
         {{-20, 0}, {20, 0}, {-20, -100}, {20, -100}, {0, -200}}},
        {"a grid from the origin", 3, 2, false, false, {{0, 0}, {40, 0}, {0, -100}}},
    };
    for (const Case& c : cases) {
        sw::engine::reset();
        sw::SceneObject* root = sw::world().create("Layout");
        auto* layout = root->addComponent<sw::IconLayout>();
        layout->step = c.columns ? sw::Vec2{40, 0} : sw::Vec2{0, 40};
        layout->rowStep = {0, -100};
        layout->columns = c.columns;
        layout->centered = c.centered;
        layout->reverse = c.reverse;
        std::vector<sw::SceneObject*> kids;
        for (int i = 0; i < c.children; ++i) kids.push_back(sw::world().create("Icon", root));
        // A hidden child takes no place.
        sw::world().create("Hidden", root)->setActive(false);
        layout->arrange();
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_FLOAT_EQ(kids[i]->localPosition().x, c.want[i].x) << c.what << ", child " << i;
            EXPECT_FLOAT_EQ(kids[i]->localPosition().y, c.want[i].y) << c.what << ", child " << i;
        }
    }
    sw::engine::reset();
}

}  // namespace
