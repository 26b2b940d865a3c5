// Shared by the three saved catalogues: their configuration asset, read into a record the game
// may change, and their compact JSON document in the preference store.
#pragma once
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

// Reads the document under `key` into `out`. When the text does not parse, logs one error line
// that holds the whole stored text, so a player's progress can be put back by hand, and returns
// false (`out` is then left as it was).
template <class T>
bool readDocument(const std::string& key, T& out) {
    std::string text = prefs().getString(key);
    Json j = Json::parse(text, nullptr, false);
    std::string err = "not JSON";
    T doc;
    if (!j.is_discarded() && fromJson(j, doc, err)) {
        out = std::move(doc);
        return true;
    }
    log::error("\"" + key + "\" could not be read (" + err + "); starting again from the first-run state. Stored text: " + text);
    return false;
}

// Stores the compact JSON form of `doc` (keys in field order) under `key`.
template <class T>
void writeDocument(const std::string& key, const T& doc) {
    prefs().setString(key, toJsonText(doc));
}

}  // namespace sw::saved
