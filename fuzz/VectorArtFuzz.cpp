// Vector-art sprite documents (assets/Sprites/**.json), rasterised with cairo.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/art/VectorArt.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sw::log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    nlohmann::json doc = sw::text::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (doc.is_discarded()) return 0;
    sw::SpriteData sprite;
    if (!sw::rasterizeSprite(doc, sprite, error) && error.empty()) __builtin_trap();
    return 0;
}
