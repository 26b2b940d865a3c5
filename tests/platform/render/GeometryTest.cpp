#include <gtest/gtest.h>

#include "platform/render/Geometry.h"

using namespace sw;
using namespace sw::render;

namespace {

struct FillCase {
    const char* name;
    Fill fill;
    float area;
    std::vector<Vec2> inside, outside;
};

TEST(FillGeometry, CoversTheRightPartOfTheSprite) {
    const FillCase cases[] = {
        {"none is whole", {FillMethod::None, 0.3f, 0, true}, 1.0f, {{0.05f, 0.05f}, {0.95f, 0.95f}}, {}},
        {"horizontal from left", {FillMethod::Horizontal, 0.25f, 0, true}, 0.25f, {{0.1f, 0.5f}}, {{0.3f, 0.5f}}},
        {"horizontal from right", {FillMethod::Horizontal, 0.25f, 1, true}, 0.25f, {{0.9f, 0.5f}}, {{0.7f, 0.5f}}},
        {"vertical from bottom", {FillMethod::Vertical, 0.6f, 0, true}, 0.6f, {{0.5f, 0.55f}}, {{0.5f, 0.65f}}},
        {"vertical from top", {FillMethod::Vertical, 0.6f, 1, true}, 0.6f, {{0.5f, 0.45f}}, {{0.5f, 0.35f}}},
        // Countdown ring: from the top, clockwise, a quarter shows the top-right quadrant.
        {"radial 360 top clockwise", {FillMethod::Radial360, 0.25f, 2, true}, 0.25f, {{0.7f, 0.9f}, {0.9f, 0.7f}}, {{0.3f, 0.9f}, {0.7f, 0.2f}}},
        {"radial 360 top anticlockwise", {FillMethod::Radial360, 0.25f, 2, false}, 0.25f, {{0.3f, 0.9f}}, {{0.7f, 0.9f}}},
        {"radial 360 three quarters", {FillMethod::Radial360, 0.75f, 2, true}, 0.75f, {{0.7f, 0.9f}, {0.2f, 0.2f}}, {{0.2f, 0.9f}}},
        {"radial 360 bottom", {FillMethod::Radial360, 0.5f, 0, true}, 0.5f, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
        // Around the bottom-left corner, clockwise from the left edge: half shows the upper-left triangle.
        {"radial 90 bottom left", {FillMethod::Radial90, 0.5f, 0, true}, 0.5f, {{0.2f, 0.9f}}, {{0.9f, 0.2f}}},
        {"radial 90 bottom left anticlockwise", {FillMethod::Radial90, 0.5f, 0, false}, 0.5f, {{0.9f, 0.2f}}, {{0.2f, 0.9f}}},
        {"radial 180 bottom", {FillMethod::Radial180, 0.5f, 0, true}, 0.5f, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
        {"empty", {FillMethod::Radial360, 0.0f, 2, true}, 0.0f, {}, {{0.5f, 0.9f}}},
        {"over full", {FillMethod::Radial360, 1.5f, 2, true}, 1.0f, {{0.1f, 0.9f}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geom::Triangles t = geom::fillTriangles(c.fill);
        EXPECT_NEAR(geom::area(t), c.area, 1e-3f);
        for (Vec2 p : c.inside) EXPECT_TRUE(geom::contains(t, p)) << p.x << "," << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(geom::contains(t, p)) << p.x << "," << p.y;
        for (Vec2 p : t) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 1.0f);
        }
    }
}

TEST(FillGeometry, RadialAreaGrowsWithTheAmount) {
    float last = 0;
    for (int i = 1; i <= 20; ++i) {
        float a = geom::area(geom::fillTriangles({FillMethod::Radial360, i / 20.0f, 2, true}));
        EXPECT_GT(a, last);
        last = a;
    }
    EXPECT_NEAR(last, 1.0f, 1e-4f);
}

TEST(NineSlice, CornersKeepTheirSizeAndEdgesStretch) {
    // A 300 x 100 local rectangle of a 32 x 32 image with 8 pixel borders at 2 units per pixel.
    auto p = geom::nineSlice({0, 0, 300, 100}, 32, 32, {8, 8, 8, 8}, 2.0f);
    ASSERT_EQ(p.size(), 9u);
    // First patch: the top-left corner, 16 x 16 local, showing texels 0..8 of 32.
    EXPECT_EQ(p[0].local, (Rect{0, 84, 16, 16}));
    EXPECT_NEAR(p[0].uv.w, 0.25f, 1e-6f);
    EXPECT_NEAR(p[0].uv.y, 0.0f, 1e-6f);
    // Centre patch stretches over what is left.
    EXPECT_EQ(p[4].local, (Rect{16, 16, 268, 68}));
    EXPECT_NEAR(p[4].uv.x, 0.25f, 1e-6f);
    EXPECT_NEAR(p[4].uv.w, 0.5f, 1e-6f);
    // Last: the bottom-right corner.
    EXPECT_EQ(p[8].local, (Rect{284, 0, 16, 16}));
    EXPECT_NEAR(p[8].uv.y + p[8].uv.h, 1.0f, 1e-6f);
}

TEST(NineSlice, BordersShrinkWhenTheRectangleIsTooSmall) {
    auto p = geom::nineSlice({0, 0, 10, 40}, 32, 32, {8, 0, 8, 0}, 1.0f);
    // No top or bottom border: three columns of one row; the sides share the 10 units.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0].local.w, 5.0f);
    EXPECT_FLOAT_EQ(p[1].local.x, 5.0f);
    EXPECT_TRUE(geom::nineSlice({0, 0, 10, 10}, 0, 32, {1, 1, 1, 1}, 1).empty());
}

TEST(RoundedRect, StaysInsideItsBoxAndTouchesEveryEdge) {
    const Rect r{10, 20, 100, 50};
    auto pts = geom::roundedRect(r, 12, 6);
    EXPECT_EQ(pts.size(), 4u * 7u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Vec2 p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 10, 1e-3f);
    EXPECT_NEAR(maxX, 110, 1e-3f);
    EXPECT_NEAR(minY, 20, 1e-3f);
    EXPECT_NEAR(maxY, 70, 1e-3f);
    // A radius beyond half the short side turns the ends into half circles.
    auto pill = geom::roundedRect(r, 500, 4);
    for (Vec2 p : pill) EXPECT_TRUE((p - Vec2{35, 45}).length() < 25.01f || (p - Vec2{85, 45}).length() < 25.01f);
}

}  // namespace
