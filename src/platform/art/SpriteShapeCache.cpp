/*
 * Remembers a shape pointer together with the cache generation it was fetched under.
 */
#include "platform/art/SpriteShapeCache.h"

#include "platform/art/VectorArt.h"

namespace sw {

const SpriteData* SpriteShapeCache::get(const std::string& path) const {
    // Read before the lookup, so a clear during it makes the next call ask again.
    const uint64_t now = spriteCacheGeneration();
    if (generation_ != now || path != path_) {
        path_ = path;
        shape_ = spriteShape(path);
        generation_ = now;
    }
    return shape_;
}

}  // namespace sw
