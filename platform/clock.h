#pragma once
// Now and today. Nothing in the program reads the system clock but through a Clock, so alarms
// and the "today" rules can be tested at any moment.

#include <cstdint>

namespace tessaryn::platform {

struct Moment {
    std::uint16_t Day = 0; // day number (days since 1 January 1970)
    int Minutes = 0;       // minutes after midnight, 0..1439
    int Seconds = 0;       // 0..59
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Moment Now() const = 0;
};

// The system's local time.
class SystemClock final : public Clock {
public:
    Moment Now() const override;
};

// Seconds since 1970 (UTC) of a moment of local time, as the system's time zone reads it
// (DTSTAMP and the like). A local time that a daylight saving change skips is taken forward.
std::int64_t UtcSecondsOf(const Moment &moment);

// Seconds since 1970 (UTC) on the system's clock, the one that stamps files: only for the age
// of a file on disk, never for the diary's now or today.
std::int64_t FileClockSeconds();

// A clock that says what it is told; for tests.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Moment moment = {}) : moment_(moment) {}
    Moment Now() const override { return moment_; }
    void Set(Moment moment) { moment_ = moment; }

private:
    Moment moment_;
};

} // namespace tessaryn::platform
