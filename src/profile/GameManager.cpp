#include "profile/GameManager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Fields.h"
#include "platform/store/Prefs.h"

namespace sw {

namespace {
constexpr const char* kApple = "Player's Apple";
constexpr const char* kHighScore = "Player's HighScore";
constexpr const char* kHighStage = "Player's HighStage";
constexpr const char* kSound = "GameSound";
constexpr const char* kVibration = "GameVibration";
constexpr const char* kNextGift = "LastBonusTime";

constexpr int kDefaultApples = 500;
constexpr int64_t kTicksPerSecond = 10'000'000;
// 1601-01-01 to 1970-01-01, in ticks.
constexpr int64_t kFileTimeEpochOffset = 11'644'473'600LL * kTicksPerSecond;

int64_t offsetTicks() { return int64_t(clock::utcOffsetSeconds()) * kTicksPerSecond; }
}  // namespace

bool GameManager::isGameOver = false;
int GameManager::_score = 0;
int GameManager::_stage = 0;
Signal<> GameManager::runChanged;
Signal<int> GameManager::appleChanged;

void GameManager::setScore(int value) {
    _score = value;
    runChanged.emit();
}

void GameManager::setStage(int value) {
    _stage = value;
    runChanged.emit();
}

int GameManager::HighScore() { return prefs().getInt(kHighScore, 0); }
void GameManager::setHighScore(int value) { prefs().setInt(kHighScore, value); }
int GameManager::HighStage() { return prefs().getInt(kHighStage, 0); }
void GameManager::setHighStage(int value) { prefs().setInt(kHighStage, value); }

int GameManager::Apple() { return prefs().getInt(kApple, kDefaultApples); }

void GameManager::setApple(int value) {
    prefs().setInt(kApple, value);
    // The label shows what the store holds, read back.
    appleChanged.emit(Apple());
}

bool GameManager::Sound() { return prefs().getInt(kSound, 1) == 1; }
void GameManager::setSound(bool on) { prefs().setInt(kSound, on ? 1 : 0); }
bool GameManager::Vibration() { return prefs().getInt(kVibration, 1) == 1; }
void GameManager::setVibration(bool on) { prefs().setInt(kVibration, on ? 1 : 0); }

GameManager::LocalDateTime GameManager::Now() {
    return LocalDateTime(Ticks(std::llround(clock::nowLocal() * double(kTicksPerSecond))));
}

int64_t GameManager::ToFileTime(LocalDateTime local) {
    return local.time_since_epoch().count() - offsetTicks() + kFileTimeEpochOffset;
}

GameManager::LocalDateTime GameManager::FromFileTime(int64_t fileTime) {
    return LocalDateTime(Ticks(fileTime - kFileTimeEpochOffset + offsetTicks()));
}

GameManager::LocalDateTime GameManager::NextGiftTime() {
    std::string text = prefs().getString(kNextGift, std::to_string(ToFileTime(Now())));
    int64_t fileTime = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fileTime);
    if (ec != std::errc() || end != text.data() + text.size()) {
        // Only the setter writes this key; a damaged value makes the gift due now.
        log::warning("\"" + std::string(kNextGift) + "\" holds \"" + text +
                         "\", not a file time; the gift is due now");
        return Now();
    }
    return FromFileTime(fileTime);
}

void GameManager::setNextGiftTime(LocalDateTime when) {
    prefs().setString(kNextGift, std::to_string(ToFileTime(when)));
}

GameManager::TimeSpan GameManager::RemendingTimeSpanForGift() {
    // The stored time first: a missing one reads as now, which must not come after the now it is
    // compared with (the operands of a subtraction are read in no fixed order).
    LocalDateTime next = NextGiftTime();
    return next - Now();
}

bool GameManager::GiftAvalible() {
    return std::chrono::duration<double>(RemendingTimeSpanForGift()).count() <= 0;
}

float GameManager::ScreenHeight() {
    Camera* cam = Camera::main();
    return cam ? cam->orthographicSize * 2.0f : 0.0f;
}

float GameManager::ScreenWidth() {
    if (!Camera::main()) return 0.0f;
    // The window letterboxes the design canvas, so the screen seen by the game always has the
    // canvas' pixel size.
    return ScreenHeight() / render::kDesignHeight * render::kDesignWidth;
}

}  // namespace sw
