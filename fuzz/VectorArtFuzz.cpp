// Vector-art sprite documents (assets/Sprites/**.json), rasterised with cairo; and the shape-only
// read of the same text, which must be the whole read with the layers left out.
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

namespace {

// A trap ends the process, which the fuzzer reports as a crash with the input that caused it.
void checkHollowRead(std::string_view text, const nlohmann::json& whole, const std::string& wholeError) {
    std::string error;
    const nlohmann::json hollow = sw::text::parseJsonHollow(text, error, {"layers", "layersAbove"});
    if (whole.is_discarded()) {
        // A text the whole read refuses must be refused by the hollow read too, with the same
        // message.
        if (!hollow.is_discarded() || error != wholeError) __builtin_trap();
        return;
    }
    nlohmann::json expected = whole;
    // Only arrays at the top level are emptied: {"layers": [1, 2]} must come back as {"layers":
    // []}, while {"layers": 3} keeps its 3.
    if (expected.is_object())
        for (const char* key : {"layers", "layersAbove"})
            if (auto it = expected.find(key); it != expected.end() && it->is_array()) *it = nlohmann::json::array();
    if (hollow != expected) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    nlohmann::json doc = sw::text::parseJson(text, error);
    checkHollowRead(text, doc, error);
    // Tested after the comparison, so that refused texts are compared as well.
    if (doc.is_discarded()) return 0;
    sw::SpriteData sprite;
    if (!sw::rasterizeSprite(doc, sprite, error) && error.empty()) __builtin_trap();
    return 0;
}
