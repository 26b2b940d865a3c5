// Role bits of components (Component::roles): what the engine's per-frame walks look for on an
// object, read from a field (Component::roleBits, taken from roles() when the component joins
// its object) instead of a type lookup. A class says its roles by overriding roles(); a subclass
// that adds one keeps its base's (Base::roles() | kMine).
#pragma once
#include <cstdint>

namespace sw::role {

// Drawing (platform/render).
constexpr uint32_t kSpriteRenderer = 1u << 0;
constexpr uint32_t kParticleSystem = 1u << 1;
// User interface (platform/ui).
constexpr uint32_t kCanvas = 1u << 8;
constexpr uint32_t kCanvasGroup = 1u << 9;
constexpr uint32_t kMask = 1u << 10;
constexpr uint32_t kSelectable = 1u << 11;
constexpr uint32_t kGraphic = 1u << 12;
constexpr uint32_t kRectTransform = 1u << 13;
constexpr uint32_t kImage = 1u << 14;  // with kGraphic
constexpr uint32_t kCanvasScaler = 1u << 15;
// 2D physics (platform/physics): each collider's step finds its body.
constexpr uint32_t kRigidbody2D = 1u << 16;

}  // namespace sw::role
