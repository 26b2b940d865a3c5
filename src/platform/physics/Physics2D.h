// The 2D physics world: layers and their collision matrix, the fixed step, ignored pairs.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace sw {

class Collider2D;
class Rigidbody2D;
enum class ForceMode2D;

// One row of the authored collision matrix: the layers `layer` collides with.
struct LayerCollisions {
    std::string layer;
    std::vector<std::string> collidesWith;
    template <class F> static void fields(F& f) {
        f.add("layer", &LayerCollisions::layer).add("collidesWith", &LayerCollisions::collidesWith);
    }
};

// The settings asset "Settings/Physics". Layer names are those of sw::layers (read from the same
// asset). Two layers collide when each one's row lists the other; a layer without a row collides
// with every layer.
struct PhysicsSettings {
    std::vector<std::string> layers;
    Vec2 gravity{0, -9.81f};  // world units/s²
    std::vector<LayerCollisions> collisions;
    template <class F> static void fields(F& f) {
        f.add("layers", &PhysicsSettings::layers)
            .add("gravity", &PhysicsSettings::gravity)
            .add("collisions", &PhysicsSettings::collisions);
    }
};

// One world per process, created on first use; Box2D stays behind this interface. Bodies and
// colliders are built (and rebuilt after field or scale changes) at the start of each step.
// Contacts found during a step are buffered and delivered after it to the live components of both
// objects (onCollisionEnter / onTriggerEnter), each side only while both colliders are still
// live, so a callback may change or remove anything. Only pairs with at least one dynamic body
// make contacts (kinematic and static bodies never touch each other).
class Physics2D {
public:
    static constexpr float kFixedStep = 1.0f / 80.0f;  // seconds
    static constexpr int kMaxLayers = 32;
    // A kinematic body whose object moved further than this in one step jumps there instead of
    // sweeping (world units, degrees): a placement, not a motion.
    static constexpr float kTeleportDistance = 1.5f;
    static constexpr float kTeleportAngle = 60.0f;

    // The collision matrix and gravity from the settings asset. On a missing asset or bad data it
    // logs an error naming the file and field and keeps the defaults (everything collides, gravity
    // (0, -9.81)); false then.
    static bool loadSettings(const std::string& assetPath = "Settings/Physics");
    // The same from a parsed document; every problem is appended to `problems`.
    static bool applySettings(const Json& doc, const std::string& file, std::vector<std::string>& problems);

    // Index of a layer by name; -1 and a warning when unknown.
    static int nameToLayer(const std::string& name);
    static const std::string& layerToName(int layer);
    static void setLayerCollision(int a, int b, bool collide);
    static bool layersCollide(int a, int b);
    static Vec2 gravity();
    static void setGravity(Vec2 g);

    // Stops (or resumes) contacts between these two colliders for the rest of their lives;
    // a touch in progress ends at once.
    static void ignoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    static bool isIgnoringCollision(const Collider2D& a, const Collider2D& b);

    // One fixed step: pick up field and transform changes, solve, write dynamic poses back,
    // deliver the step's contacts. Driven by the frame loop; tests may call it directly.
    static void step(float dt = kFixedStep);

    // Drops the Box2D world, ignored pairs and settings (tests). Live components keep working:
    // their bodies are rebuilt at the next step.
    static void reset();

    // Box2D bodies and fixtures alive now, for tests of ownership.
    static int bodyCount();
    static int fixtureCount();

    // Kinematic followers (bodies and colliders without one) that touch nothing are solved together
    // as one group, which is cheaper and moves them the same; on unless turned off (tests compare
    // the two). How many are so now.
    static void setTieFollowers(bool on);
    static int tiedFollowers();

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    static void attachBody(Rigidbody2D& rb);
    static void releaseBody(Rigidbody2D& rb);
    static void forgetBody(Rigidbody2D& rb);
    static bool bodyPose(const Rigidbody2D& rb, Vec2& pos, float& deg);
    static void queueForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode);
    static void attachCollider(Collider2D& c);
    static void releaseCollider(Collider2D& c);
    static void forgetCollider(Collider2D& c);

};

}  // namespace sw
