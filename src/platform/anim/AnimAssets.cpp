/*
 * Helpers shared by AssetCache and the parsers: a check of an object's keys, a document lookup
 * that explains its failure, and the error log.
 */
#include "platform/anim/AnimAssets.h"

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace sw::anim {

bool onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            err = it.key() + ": unknown field";
            return false;
        }
    }
    return true;
}

const nlohmann::json* readDocument(const std::string& path, std::string& err) {
    if (path.empty()) {
        // AssetCache::get logs this text as it stands, so an empty path needs wording of its own.
        err = "(no asset path)";
        return nullptr;
    }
    return assets::json(path, &err);
}

void reportBadAsset(const std::string& message) { log::error(message); }

}  // namespace sw::anim
