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

} // namespace tessaryn::views
