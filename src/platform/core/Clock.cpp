/*
 * Answers the time from the system clock, or from one shared fake once setFake has turned it on;
 * nowLocal follows either through the other two. advance and setFakeOffset do not turn the fake
 * on, so call setFake first.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace sw::clock {
namespace {
struct Fake {
    bool on = false;
    double utc = 0;
    int offset = 0;
};
Fake& fake() {
    static Fake f;
    return f;
}
}  // namespace

double nowUtc() {
    if (fake().on) return fake().utc;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int utcOffsetSeconds() {
    if (fake().on) return fake().offset;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Includes daylight saving when it is in force at that instant.
    return int(local.tm_gmtoff);
}

double nowLocal() { return nowUtc() + utcOffsetSeconds(); }

void setFake(double utcSeconds, int offsetSeconds) { fake() = {true, utcSeconds, offsetSeconds}; }
void advance(double seconds) { fake().utc += seconds; }
void setFakeOffset(int offsetSeconds) { fake().offset = offsetSeconds; }
void clearFake() { fake() = {}; }
bool isFake() { return fake().on; }

}  // namespace sw::clock
