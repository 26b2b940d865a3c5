// A drawable's sprite shape, asked of the sprite cache again only when its path changes or the
// cache has forgotten what it held: one compare of the path per frame instead of a locked lookup.
#pragma once
#include <cstdint>
#include <string>

namespace sw {

struct SpriteData;

class SpriteShapeCache {
public:
    // Room for a path at once, so that a drawable shown first in the middle of play (a knife taken
    // from a pool) allocates nothing then.
    SpriteShapeCache() { path_.reserve(64); }
    SpriteShapeCache(const SpriteShapeCache&) : SpriteShapeCache() {}
    SpriteShapeCache& operator=(const SpriteShapeCache&) { return *this; }

    // spriteShape(path), null when the sprite does not load.
    const SpriteData* get(const std::string& path) const;

private:
    mutable std::string path_;
    mutable const SpriteData* shape_ = nullptr;
    // 0 is never a generation (the asset one starts at 1): the first call always asks.
    mutable uint64_t generation_ = 0;
};

}  // namespace sw
