#include "platform/clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace tessaryn::platform {

Moment SystemClock::Now() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    // Day numbers cannot hold dates before 1970 or after 2149; a clock set that far off is
    // pinned to the nearest end rather than wrapped to an arbitrary date.
    const qint64 day = std::clamp<qint64>(QDate(1970, 1, 1).daysTo(now.date()), 0, 0xFFFF);
    return {static_cast<std::uint16_t>(day), time.hour() * 60 + time.minute(), time.second()};
}

std::int64_t UtcSecondsOf(const Moment &moment)
{
    const QDate date = QDate(1970, 1, 1).addDays(moment.Day);
    const QTime time(moment.Minutes / 60, moment.Minutes % 60, moment.Seconds);
    return QDateTime(date, time).toSecsSinceEpoch();
}

std::int64_t FileClockSeconds() { return QDateTime::currentSecsSinceEpoch(); }

} // namespace tessaryn::platform
