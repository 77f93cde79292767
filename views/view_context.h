#pragma once
// What the views share: the listing context read from the main window and the views' own
// checks, and the year planner's request to come back after the day view closes.

#include "engine/list_context.h"
#include "platform/qt_dates.h"

#include <QDate>

#include <chrono>
#include <cstdint>

namespace tessaryn::views {

// The view choice, the "Show Todos" checks of the day and week views, the chosen to-do list,
// today (from the platform clock), the main calendar's year and the platform locale.
ListContext MakeListContext();

// Set by the year view when it opens the day view on a full day: closing the day view then
// brings the year view back.
bool &ReturnToYearView();

using platform::FromDayNumber;
using platform::TodayDate;
using platform::ToYmd;

} // namespace tessaryn::views
