/*
 * Static helpers for game code over the stored preferences, the clock, the device's link opener
 * and the scenes. Doubles and action timestamps are kept in the preferences as text, through one
 * pair of conversions, while flags are kept as ints. Store and page addresses come from a config
 * asset, with built-in values when it cannot be loaded. Scene changes that want a fade are first
 * offered to the listeners of fadeRequested and load directly when none takes them.
 */
#include "profile/CUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Assets.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/runtime/Config.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/Prefs.h"
#include "profile/StoreLinks.h"

namespace sw {

Signal<CUtils::FadeRequest&> CUtils::fadeRequested;

namespace {
// The request lives only for this call and is passed by reference: a listener claims the change by
// setting taken before emit returns, and must copy the scene if it loads it later.
bool fadedChange(std::variant<int, std::string> scene) {
    CUtils::FadeRequest request{std::move(scene)};
    CUtils::fadeRequested.emit(request);
    return request.taken;
}

std::string timeKey(const std::string& action) { return action + "_time"; }

// Bad or missing settings log an error and the built-in addresses are used.
const StoreLinks& storeLinks() {
    // Static because callers receive a reference that has to outlive this call.
    static const StoreLinks fallback;
    const StoreLinks* links = loadConfig<StoreLinks>(StoreLinks::kAsset);
    return links ? *links : fallback;
}

// Package identifiers are letters, digits, '.' and '_'; anything else is percent-encoded so the
// query value stays one value.
std::string queryValue(const std::string& text) {
    std::string out;
    // Bytes are taken as unsigned: isalnum is undefined for negative values, and %02X would print
    // a sign-extended number too long for buf. A space becomes %20, and a two-byte UTF-8 letter
    // becomes two escapes.
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-') {
            out += char(ch);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}
}  // namespace

// Appends to errors without clearing it. An unreadable document ends the check at once, since its
// fields mean nothing; after that every problem found is reported together.
bool checkStoreLinks(const std::string& path, std::vector<std::string>& errors) {
    std::string err;
    const Json* doc = assets::json(path, &err);
    StoreLinks links;
    if (!doc || !fromJson(*doc, links, err, path)) {
        errors.push_back(path + ": " + err);
        return false;
    }
    bool ok = true;
    for (auto [field, value] : {std::pair<const char*, const std::string*>{"storePage", &links.storePage},
                                {"facebookWebPage", &links.facebookWebPage}}) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (value->rfind("https://", 0) != 0 && value->rfind("http://", 0) != 0) {
            errors.push_back(path + ": " + field + ": expected an http(s) address");
            ok = false;
        }
    }
    if (links.appId.empty()) {
        errors.push_back(path + ": appId: expected the game's package identifier");
        ok = false;
    }
    return ok;
}

void CUtils::SetBool(const std::string& key, bool value) { prefs().setInt(key, value ? 1 : 0); }

// Only a stored 1 reads as true; another number, such as 2, reads as false.
bool CUtils::GetBool(const std::string& key, bool defaultValue) {
    return prefs().getInt(key, defaultValue ? 1 : 0) == 1;
}

void CUtils::SetDouble(const std::string& key, double value) { prefs().setString(key, DoubleToString(value)); }

// The default makes the same trip through text as a stored value and comes back unchanged, because
// to_chars without a precision writes enough digits to restore the exact double. Stored text that
// is not a number gives 0, not the default.
double CUtils::GetDouble(const std::string& key, double defaultValue) {
    return StringToDouble(prefs().getString(key, DoubleToString(defaultValue)));
}

double CUtils::GetDouble(const std::string& key) { return GetDouble(key, 0); }

std::string CUtils::DoubleToString(double target) {
    // Fixed notation never uses an exponent; the largest double needs 309 digits before the
    // point and the smallest about 1100 after it.
    char buf[1200];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, target, std::chars_format::fixed);
    if (ec != std::errc()) {
        auto r = std::to_chars(buf, buf + sizeof buf, target);
        end = r.ptr;
    }
    // to_chars writes no terminating zero, so the length comes from end.
    return std::string(buf, end);
}

// "1,5" reads as 1.5. "1,234.5" already has a point, so its comma stays, parsing stops there and
// the result is 0 with a warning.
double CUtils::StringToDouble(const std::string& target) {
    if (target.empty()) return 0;
    std::string text = target;
    // Text written under a decimal comma reads the same as under a decimal point.
    if (text.find('.') == std::string::npos)
        if (auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a leading minus but not a plus.
    if (first != last && *first == '+') ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: the nearest representable end, as the parser saw it.
        value = std::strtod(text.c_str(), nullptr);
    } else if (ec != std::errc() || end != last) {
        // Trailing characters also lead here: "12abc" parses as 12 but stops before the end.
        log::warning("\"" + target + "\" is not a number; read as 0");
        return 0;
    }
    return value;
}

// In seconds, which the two conversions below depend on: 172800 is 2 days.
double CUtils::GetCurrentTime() { return clock::nowLocal(); }
double CUtils::GetCurrentTimeInDays() { return GetCurrentTime() / 86400.0; }
double CUtils::GetCurrentTimeInMills() { return GetCurrentTime() * 1000.0; }

// Asking can itself start the wait: with no stamp and availableFirstTime false, the current time
// is stored and the answer is no. With availableFirstTime true nothing is stored, so the action
// stays available until SetActionTime is called. A yes does not renew the stamp either; the caller
// does that when the action is used.
bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    if (prefs().hasKey(timeKey(action))) {
        // Whole seconds, truncated toward zero (29.9 s count as 29); kept as a double so that a
        // damaged stamp cannot overflow an int.
        double elapsed = std::trunc(GetCurrentTime() - GetActionTime(action));
        // If the clock was set back before the stamp, elapsed is negative and a wait of zero or
        // more is refused.
        return elapsed >= time;
    }
    if (availableFirstTime) return true;
    SetActionTime(action);
    return false;
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    double stamp = GetActionTime(action);
    // Zero doubles as "never stamped", since that is what GetActionTime returns for a missing key.
    if (stamp == 0) return 0;
    return GetCurrentTime() - stamp;
}

double CUtils::GetActionTime(const std::string& action) { return GetDouble(timeKey(action), 0); }

void CUtils::SetActionTime(const std::string& action) { SetActionTime(action, GetCurrentTime()); }

// A stamp ahead of the clock lengthens the wait: 10 seconds ahead with a time of 30 means about 40
// seconds from now.
void CUtils::SetActionTime(const std::string& action, double time) {
    prefs().setString(timeKey(action), DoubleToString(time));
}

void CUtils::SetRateGame() { prefs().setInt("rate_game", 1); }
bool CUtils::IsGameRated() { return prefs().getInt("rate_game", 0) == 1; }
void CUtils::SetLikeFbPage(const std::string& id) { prefs().setInt("like_page_" + id, 1); }
bool CUtils::IsLikedFbPage(const std::string& id) { return prefs().getInt("like_page_" + id, 0) == 1; }

void CUtils::OpenStore() { OpenStore(storeLinks().appId); }

void CUtils::OpenStore(const std::string& id) { device::openUrl(storeLinks().storePage + queryValue(id)); }

void CUtils::LikeFacebookPage(const std::string& faceID) {
    const StoreLinks& links = storeLinks();
    // Without the social app (the desktop refuses its scheme) the page opens in the browser.
    if (!device::openUrl(links.facebookAppPage + faceID)) device::openUrl(links.facebookWebPage + faceID);
    SetLikeFbPage(faceID);
}

// When a listener takes the request, loading becomes its job; returning here keeps the scene from
// being loaded a second time.
void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    if (useScreenFader) {
        if (fadedChange(sceneIndex)) return;
        log::error("No screen fader in the scene; scene " + std::to_string(sceneIndex) + " loads without a fade");
    }
    scenes::load(sceneIndex);
}

void CUtils::LoadScene(const std::string& sceneIndex, bool useScreenFader) {
    if (useScreenFader) {
        if (fadedChange(sceneIndex)) return;
        log::error("No screen fader in the scene; \"" + sceneIndex + "\" loads without a fade");
    }
    scenes::load(sceneIndex);
}

void CUtils::ReloadScene(bool useScreenFader) { LoadScene(scenes::activeIndex(), useScreenFader); }

}  // namespace sw
