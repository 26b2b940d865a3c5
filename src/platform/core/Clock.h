// Wall clock of the device (UTC instant and local offset), injectable so tests can move it.
#pragma once

namespace sw::clock {

// Seconds since 1970-01-01 00:00 UTC, with fraction.
double nowUtc();
// Offset of local time from UTC in seconds at the current instant (e.g. +3600).
int utcOffsetSeconds();
// Local time as seconds since 1970-01-01 00:00 with no zone attached: nowUtc() + offset.
double nowLocal();

// Test control: a fixed clock that only moves when told.
void setFake(double utcSeconds, int offsetSeconds);
void advance(double seconds);
void setFakeOffset(int offsetSeconds);
void clearFake();
bool isFake();

}  // namespace sw::clock
