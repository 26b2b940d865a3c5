// Shared by the three saved catalogues: their configuration asset, read into a record the game
// may change, and their compact JSON document in the preference store.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/store/Prefs.h"

namespace sw::saved {

// Reads the asset at `path` into `out`; false, with `err` naming the asset and the field, when it
// is missing or does not fit (`out` is then left as it was).
template <class T>
bool readAsset(const std::string& path, T& out, std::string& err) {
    const Json* doc = assets::json(path, &err);
    if (!doc) return false;
    T rec;
    if (!fromJson(*doc, rec, err, path)) {
        if (err.rfind(path, 0) != 0) err = path + ": " + err;
        return false;
    }
    out = std::move(rec);
    return true;
}

// The same, with the problem written to the log as one error line.
template <class T>
bool loadAsset(const std::string& path, T& out) {
    std::string err;
    if (readAsset(path, out, err)) return true;
    log::error(err);
    return false;
}

// The text under `key` parsed and handed to `read`; when it does not parse or `read` refuses it,
// logs one error line that holds the whole stored text and returns false.
bool readStored(const std::string& key, const std::function<bool(const Json&, std::string&)>& read);

// Reads the document under `key` into `out`. When the text does not parse, logs one error line
// that holds the whole stored text, so a player's progress can be put back by hand, and returns
// false (`out` is then left as it was).
template <class T>
bool readDocument(const std::string& key, T& out) {
    T doc;
    if (!readStored(key, [&doc](const Json& j, std::string& err) { return fromJson(j, doc, err); })) return false;
    out = std::move(doc);
    return true;
}

// Stores the compact JSON form of `doc` (keys in field order) under `key`.
template <class T>
void writeDocument(const std::string& key, const T& doc) {
    prefs().setString(key, toJsonText(doc));
}

}  // namespace sw::saved
