// Configuration assets read into records (a struct with `fields`), cached per path for the process.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"

namespace sw {

// The record at `path`, or null (and an error line) when the asset is missing or does not fit.
template <class T>
const T* loadConfig(const std::string& path) {
    static std::map<std::string, std::unique_ptr<T>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::string err;
    const Json* doc = assets::json(path, &err);
    if (!doc) {
        log::error(err);
        return nullptr;
    }
    auto rec = std::make_unique<T>();
    if (!fromJson(*doc, *rec, err, path)) {
        log::error(err);
        return nullptr;
    }
    return cache.emplace(path, std::move(rec)).first->second.get();
}

}  // namespace sw
