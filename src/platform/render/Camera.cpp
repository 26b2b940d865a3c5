/*
 * Keeps a list of enabled cameras, picks the main one from it and converts between world units and
 * design pixels. Both point conversions go through worldToScreenMatrix, one directly and one by
 * its inverse, so they stay consistent. The free functions at the end ask for the main camera on
 * each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace sw {

void Camera::fields(Fields<Camera>& f) {
    f.add("orthographicSize", &Camera::orthographicSize)
        .add("backgroundColor", &Camera::backgroundColor)
        .add("depth", &Camera::depth);
}

namespace {
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*> cams;
    return cams;
}
uint64_t g_cameraSerial = 0;
}  // namespace

// Serials start at 1 and only grow, so two cameras of equal depth never tie in main(), whatever
// order they were enabled in.
Camera::Camera() : created_(++g_cameraSerial) {}

void Camera::onEnable() { liveCameras().push_back(this); }
void Camera::onDisable() { std::erase(liveCameras(), this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : liveCameras())
        if (c->isLive() && (!best || c->depth > best->depth || (c->depth == best->depth && c->created_ < best->created_)))
            best = c;
    return best;
}

float Camera::screenWidth() const { return screenHeight() * render::kDesignWidth / render::kDesignHeight; }

float Camera::unitsPerPixel() const {
    // A non-positive size is bad data; treat it as the smallest sensible view rather than divide by 0.
    return std::max(orthographicSize, 1e-4f) * 2.0f / render::kDesignHeight;
}

Affine Camera::worldToScreenMatrix() const {
    Vec3 p = gameObject() ? gameObject()->position() : Vec3{};
    float s = 1.0f / unitsPerPixel();
    // With orthographicSize 6.4 a pixel is 0.01 units, so s is 100. A camera at x = 1 gets the
    // offset 360 - 100 = 260, and world x = 1 lands on 360, the canvas' middle.
    return {s, 0, 0, s, render::kDesignWidth * 0.5f - p.x * s, render::kDesignHeight * 0.5f - p.y * s};
}

Vec2 Camera::worldToScreen(Vec2 w) const { return worldToScreenMatrix().apply(w); }
Vec2 Camera::screenToWorld(Vec2 d) const { return worldToScreenMatrix().inverse().apply(d); }

float screenHeightWorld() {
    Camera* c = Camera::main();
    return c ? c->screenHeight() : 0.0f;
}

float screenWidthWorld() {
    Camera* c = Camera::main();
    return c ? c->screenWidth() : 0.0f;
}

}  // namespace sw
