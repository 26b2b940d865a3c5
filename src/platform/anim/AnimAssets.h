// The cache of parsed animation assets (controllers, skeletal animations) by asset path.
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sw::anim {

// Parses each path once; a missing or bad document logs one error naming the file (and the field)
// and stays null for the life of the process.
template <class T>
class AssetCache {
public:
    using Parser = std::function<bool(const nlohmann::json&, T&, std::string&)>;
    explicit AssetCache(Parser parse) : parse_(std::move(parse)) {}
    const T* get(const std::string& path);
    void clear() { items_.clear(); }

private:
    Parser parse_;
    std::map<std::string, std::unique_ptr<T>> items_;
};

// True when `j` is an object whose keys are all in `allowed`; else false with "key: unknown field".
bool onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string& err);

// Reads the document at `path`; null with `err` ("Animators/X.json: ...") when missing or bad.
const nlohmann::json* readDocument(const std::string& path, std::string& err);
void reportBadAsset(const std::string& message);

template <class T>
const T* AssetCache<T>::get(const std::string& path) {
    auto it = items_.find(path);
    if (it != items_.end()) return it->second.get();
    std::unique_ptr<T> item;
    std::string err;
    if (const nlohmann::json* doc = readDocument(path, err)) {
        auto parsed = std::make_unique<T>();
        parsed->path = path;
        if (parse_(*doc, *parsed, err)) item = std::move(parsed);
        else err = path + ".json: " + err;
    }
    if (!item) reportBadAsset(err);
    return items_.emplace(path, std::move(item)).first->second.get();
}

}  // namespace sw::anim
