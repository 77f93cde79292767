#include "views/view_context.h"

#include "app/main_window.h"
#include "data/date_rules.h"
#include "platform/services.h"
#include "views/day_form.h"

namespace tessaryn::views {

ListContext MakeListContext()
{
    ListContext context;
    const app::TForm1 *main = app::Form1();
    if (main != nullptr) {
        context.View = static_cast<ViewChoice>(main->ViewIndex());
        context.CalendarYear = main->CalendarDate().year();
    }
    if (const TDayForm *day = DayForm()) {
        context.DayShowTodos = day->ShowTodosChecked();
        context.TodoListChoice = day->TodoListChoice();
    }
    context.WeekShowTodos = false; // the week view's own check, once that view exists
    context.Today = platform::Platform().clock->Now().Day;
    context.Locale = platform::Platform().locale;
    return context;
}

bool &ReturnToYearView()
{
    static bool value = false;
    return value;
}

std::chrono::year_month_day ToYmd(const QDate &date)
{
    return std::chrono::year{date.year()} / std::chrono::month{static_cast<unsigned>(date.month())} /
           std::chrono::day{static_cast<unsigned>(date.day())};
}

QDate FromDayNumber(std::uint16_t dayNumber)
{
    const auto ymd = DayNumberToDate(dayNumber);
    return QDate(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())));
}

QDate TodayDate() { return FromDayNumber(platform::Platform().clock->Now().Day); }

} // namespace tessaryn::views
