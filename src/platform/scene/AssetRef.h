// References from authored data to other assets by path; resolved by the module that owns the kind.
#pragma once
#include <string>

namespace sw {

// A vector-art sprite ("Sprites/Targets/wood_01").
struct SpriteRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

// A synthesised sound clip ("Sounds/knife_throw").
struct ClipRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const ClipRef&) const = default;
};

// A skeletal animation ("Skeletal/BossFightIntro").
struct AnimRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AnimRef&) const = default;
};

// An animation controller ("Animators/Thrower").
struct ControllerRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const ControllerRef&) const = default;
};

}  // namespace sw
