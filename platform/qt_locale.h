#pragma once
// The system locale's names and time formats through Qt. The short date is normalised to
// two-digit day and month and four-digit year separated by "/", in the system's order of day and
// month, so that it fits the date fields' edit mask.

#include "data/locale_format.h"

#include <QLocale>

#include <array>
#include <string>

namespace tessaryn::platform {

class QtLocaleFormat final : public LocaleFormat {
public:
    explicit QtLocaleFormat(const QLocale &locale = QLocale::system());

    std::string ShortTime(int hour, int minute) const override;
    std::string LongTime(int hour, int minute, int second) const override;
    std::string MonthName(int month) const override;
    std::string ShortMonthName(int month) const override;
    std::string DayName(int weekday) const override;
    std::string ShortDayName(int weekday) const override;
    bool DayBeforeMonth() const override;

private:
    QLocale locale_;
    QString shortTimeFormat_;
    QString longTimeFormat_;
    bool dayBeforeMonth_ = true;
    // The short time of every minute of a day, made once: lists show thousands of times.
    mutable std::array<std::string, 1440> shortTimes_;
};

} // namespace tessaryn::platform
