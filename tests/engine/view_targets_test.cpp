#include "engine/view_targets.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using namespace std::chrono;

// December 2026 begins on a Tuesday, so its cells start at 2; February 2027 begins on a Monday.
TEST(ViewTargets, WhereADateLandsInEachView)
{
    struct Case {
        const char *name;
        year_month_day date;
        ListTarget week, month, year;
    } cases[] = {
        {"the 1st on a Tuesday", year{2026} / 12 / 1, {TargetKind::WeekDay, 2}, {TargetKind::MonthCell, 2},
         {TargetKind::YearGrid, 2, 34}},
        {"a Sunday", year{2026} / 12 / 27, {TargetKind::WeekDay, 7}, {TargetKind::MonthCell, 28},
         {TargetKind::YearGrid, 54, 34}},
        {"the last day of the year", year{2026} / 12 / 31, {TargetKind::WeekDay, 4}, {TargetKind::MonthCell, 32},
         {TargetKind::YearGrid, 62, 34}},
        {"the 1st on a Monday, first cell", year{2027} / 2 / 1, {TargetKind::WeekDay, 1}, {TargetKind::MonthCell, 1},
         {TargetKind::YearGrid, 0, 4}},
        {"the last cell: the 31st of a month begun on a Sunday", year{2027} / 8 / 31, {TargetKind::WeekDay, 2},
         {TargetKind::MonthCell, 37}, {TargetKind::YearGrid, 72, 22}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WeekTarget(c.date), c.week) << c.name;
        EXPECT_EQ(MonthCellTarget(c.date), c.month) << c.name;
        EXPECT_EQ(YearTarget(c.date), c.year) << c.name;
        EXPECT_TRUE(IsListed(c.week) && IsListed(c.month) && IsListed(c.year)) << c.name;
    }
}

} // namespace
} // namespace tessaryn
