// Preference helpers over the store: booleans, doubles, action timers, one-off flags, the local
// clock as seconds since 1970, store links and the scene-change helpers.
#pragma once
#include <string>
#include <variant>

#include "platform/core/Signal.h"

namespace sw {

class CUtils {
public:
    CUtils() = delete;

    // Stored as an int, 1 or 0; absent reads as `defaultValue`.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue);

    // Stored as text (DoubleToString); absent or empty reads as `defaultValue` (0).
    static void SetDouble(const std::string& key, double value);
    static double GetDouble(const std::string& key, double defaultValue);
    static double GetDouble(const std::string& key);

    // The shortest plain decimal text that reads back to the identical double. Always written
    // with '.' whatever the device's number format, so a locale change between two runs cannot
    // corrupt a stored time; StringToDouble also accepts ',' as the separator.
    static std::string DoubleToString(double target);
    // 0 for an empty string; a text that is not a number logs a warning and reads as 0.
    static double StringToDouble(const std::string& target);

    // The local date and time now, as the span since 1970-01-01 00:00 (no zone): seconds, days,
    // milliseconds. Jumps when the time zone or daylight-saving time changes.
    static double GetCurrentTime();
    static double GetCurrentTimeInDays();
    static double GetCurrentTimeInMills();

    // Whether `time` seconds (whole seconds elapsed, truncated) have passed since the action's
    // last stamp. Never stamped: true when `availableFirstTime` (nothing stored), else the
    // action is stamped now and the answer is false.
    static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime);
    // Seconds since the last stamp, 0 when never stamped.
    static double GetActionDeltaTime(const std::string& action);
    // The stored stamp (key action + "_time"), 0 when never stamped.
    static double GetActionTime(const std::string& action);
    static void SetActionTime(const std::string& action);
    static void SetActionTime(const std::string& action, double time);

    static void SetRateGame();
    static bool IsGameRated();
    static void SetLikeFbPage(const std::string& id);
    static bool IsLikedFbPage(const std::string& id);

    // Store listing pages and the social page, with the addresses of "Framework/Store".
    static void OpenStore();
    static void OpenStore(const std::string& id);
    static void LikeFacebookPage(const std::string& faceID);

    // Scene changes: behind the screen fader, or at the end of this frame.
    static void LoadScene(int sceneIndex, bool useScreenFader);
    static void LoadScene(const std::string& sceneIndex, bool useScreenFader);
    static void ReloadScene(bool useScreenFader);

    // A scene change asked for behind the screen fader. The fader (a folder above this one)
    // listens and sets `taken` when it runs the change; untaken, the scene loads without a fade.
    struct FadeRequest {
        std::variant<int, std::string> scene;
        bool taken = false;
    };
    static Signal<FadeRequest&> fadeRequested;
};

}  // namespace sw
