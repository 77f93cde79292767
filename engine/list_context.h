#pragma once
// The view state the day listing and the line notes read: which view is chosen in the main
// window, the "Show Todos" checks of the day and week views, the chosen to-do list, today and
// the main calendar's year.

#include "data/locale_format.h"

#include <cstdint>

namespace tessaryn {

// The items of the main window's "View by.." group.
enum class ViewChoice { None = 0, Day = 1, Week = 2, Month = 3, Year = 4 };

struct ListContext {
    ViewChoice View = ViewChoice::None;
    bool DayShowTodos = true;
    bool WeekShowTodos = true;
    int TodoListChoice = 0;        // item index of the day view's to-do list chooser
    std::uint16_t Today = 0;       // day number of the current date
    int CalendarYear = 1970;       // year of the main calendar's selected date
    const LocaleFormat *Locale = &EnglishLocale();
};

} // namespace tessaryn
