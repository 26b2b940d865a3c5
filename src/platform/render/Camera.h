// An orthographic 2D camera: what part of the world the design canvas shows.
//
// The camera looks along -z at its object's position; its rotation and scale are ignored. The
// visible world is 2 * orthographicSize high and as wide as the design canvas' aspect allows
// (720 / 1280 of the height): the window letterboxes, so every screen shows the same world.
#pragma once
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class Camera : public Component {
public:
    // Half the visible world height, world units.
    float orthographicSize = 6.4f;
    // Cleared to before the world is drawn (the main camera's).
    Color backgroundColor{0.08f, 0.06f, 0.10f, 1.0f};
    // Among several live cameras the highest depth is the main one (ties: the first created).
    int depth = 0;

    static void fields(Fields<Camera>& f);

    // The main camera of the scene, or null.
    static Camera* main();

    // Visible world height and width, world units.
    float screenHeight() const { return 2.0f * orthographicSize; }
    float screenWidth() const;
    // World units per design pixel.
    float unitsPerPixel() const;
    // World point <-> design pixel (origin bottom left, y up).
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 design) const;
    // The world-to-design-pixel transform.
    Affine worldToScreenMatrix() const;

    Camera();

protected:
    // Live cameras are listed as they come and go, so main() searches no scene.
    void onEnable() override;
    void onDisable() override;

private:
    uint64_t created_;  // creation order, for ties
};

// The main camera's visible world height and width in world units; 0 without a camera.
float screenHeightWorld();
float screenWidthWorld();

}  // namespace sw
