// The player profile: run score and stage, best results, apples, sound and vibration switches,
// the gift timer and the visible size of the game world. Static only; lasting values live in the
// preference store.
#pragma once
#include <chrono>
#include <cstdint>

#include "platform/core/Signal.h"
#include "platform/scene/Component.h"

namespace sw {

class GameManager : public Component {
public:
    // 100-nanosecond ticks, the unit of a Windows file time.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // A local date and time with no zone attached (ticks since 1970-01-01 00:00 local).
    using LocalDateTime = std::chrono::local_time<Ticks>;
    using TimeSpan = Ticks;

    // The run has ended (a knife hit a knife) and no continue has been granted yet.
    static bool isGameOver;
    static int _score;
    static int _stage;

    // The run's score and stage; the setters tell the play labels.
    static int score() { return _score; }
    static void setScore(int value);
    static int Stage() { return _stage; }
    static void setStage(int value);

    // "Player's HighScore" / "Player's HighStage", default 0.
    static int HighScore();
    static void setHighScore(int value);
    static int HighStage();
    static void setHighStage(int value);

    // "Player's Apple", default 500; the setter tells the persistent apple label.
    static int Apple();
    static void setApple(int value);

    // "GameSound" / "GameVibration": 1 on, 0 off, default on; any other stored value reads off.
    static bool Sound();
    static void setSound(bool on);
    static bool Vibration();
    static void setVibration(bool on);

    // When the next gift is due, stored under "LastBonusTime" as a Windows file time (UTC based,
    // so it keeps its instant across a time-zone change). Missing: now (the gift is due).
    static LocalDateTime NextGiftTime();
    static void setNextGiftTime(LocalDateTime when);
    // NextGiftTime minus now; negative once the gift is due.
    static TimeSpan RemendingTimeSpanForGift();
    static bool GiftAvalible();

    // Height of the visible world in world units (twice the main camera's orthographic size), and
    // its width at the screen's aspect; 0 without a main camera.
    static float ScreenHeight();
    static float ScreenWidth();

    // The current local date and time of the device clock.
    static LocalDateTime Now();
    // Conversions between a local date and time and a Windows file time (ticks since
    // 1601-01-01 00:00 UTC), at the device's current offset from UTC.
    static int64_t ToFileTime(LocalDateTime local);
    static LocalDateTime FromFileTime(int64_t fileTime);

    // Notices for the labels above the profile: the play labels listen to `runChanged` (score or
    // stage set), the persistent apple label to `appleChanged` (the stored count, read back).
    static Signal<> runChanged;
    static Signal<int> appleChanged;
};

}  // namespace sw
