#include "session/session.h"

#include "platform/qt_dates.h"

namespace tessaryn::session {

Session::Session(Services services, QObject *parent)
    : QObject(parent), services_(services), shownDate_(Today())
{
}

QDate Session::Today() const { return platform::FromDayNumber(services_.clock.Now().Day); }

void Session::SetShownDate(const QDate &date)
{
    if (!date.isValid() || date == shownDate_)
        return;
    shownDate_ = date;
    emit shownDateChanged(date);
}

void Session::SetView(ViewChoice view)
{
    if (view == view_)
        return;
    view_ = view;
    emit viewChanged(view);
}

void Session::SetDayShowTodos(bool on)
{
    if (on == dayShowTodos_)
        return;
    dayShowTodos_ = on;
    emit viewOptionsChanged();
}

void Session::SetWeekShowTodos(bool on)
{
    if (on == weekShowTodos_)
        return;
    weekShowTodos_ = on;
    emit viewOptionsChanged();
}

void Session::SetTodoListChoice(int index)
{
    if (index == todoListChoice_)
        return;
    todoListChoice_ = index;
    emit viewOptionsChanged();
}

void Session::SetLargeFonts(bool on)
{
    if (on == largeFonts_)
        return;
    largeFonts_ = on;
    emit viewOptionsChanged();
}

ListContext Session::MakeListContext() const
{
    ListContext context;
    context.View = view_;
    context.CalendarYear = shownDate_.year();
    context.DayShowTodos = dayShowTodos_;
    context.WeekShowTodos = weekShowTodos_;
    context.TodoListChoice = todoListChoice_;
    context.Today = services_.clock.Now().Day;
    context.Locale = &services_.locale;
    return context;
}

void Session::NotifyStoreReplaced() { emit storeReplaced(); }

void Session::NotifyEntriesChanged()
{
    store_.FileChanged = true;
    emit entriesChanged();
}

} // namespace tessaryn::session
