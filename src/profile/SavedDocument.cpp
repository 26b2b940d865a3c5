/*
 * Parses a stored text and hands it to the caller's reader; a parse failure and a refusal end in
 * the same error line, and the stored text stays untouched.
 */
#include "profile/SavedDocument.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace sw::saved {

bool readStored(const std::string& key, const std::function<bool(const Json&, std::string&)>& read) {
    std::string text = prefs().getString(key);
    std::string err;
    Json j = text::parseJson(text, err, false);
    if (!j.is_discarded() && read(j, err)) return true;
    log::error("\"" + key + "\" could not be read (" + err + "); starting again from the first-run state. Stored text: " + text);
    return false;
}

}  // namespace sw::saved
