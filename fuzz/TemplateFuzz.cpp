// Authored documents: object templates and scenes built as prototypes (every registered
// component's fields), and the catalogues' configuration records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "collection/ShopConfig.h"
#include "gameplay/Registration.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"

// Components must be registered before the first input, because the trees below are built from
// registered component types.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sw::log::setQuiet(true);
    sw::gameplay::registerAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    sw::Json doc = sw::text::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> errors;
    // A document with an "objects" array is read as a scene, one tree per element. Anything else,
    // including an object whose "objects" is not an array, is built as a single template.
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
        for (const sw::Json& node : doc["objects"])
            if (sw::SceneObject* o = sw::buildTree(node, nullptr, true, "fuzz", &errors, false))
                sw::world().destroyImmediate(o);
    } else if (sw::SceneObject* o = sw::buildTree(doc, nullptr, true, "fuzz", &errors, true)) {
        // Each tree is destroyed as soon as it is built, so objects do not pile up in the world
        // from one input to the next.
        sw::world().destroyImmediate(o);
    }
    // Fresh records for each input: a field set by one document cannot show up in the next.
    sw::ShopConfig shop;
    sw::PowerUpConfigs powerUps;
    sw::ChallengeConfigs challenges;
    (void)sw::fromJson(doc, shop, error, "fuzz");
    (void)sw::fromJson(doc, powerUps, error, "fuzz");
    (void)sw::fromJson(doc, challenges, error, "fuzz");
    return 0;
}
