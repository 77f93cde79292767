#include "session/session.h"

#include "session/diary_command.h"

#include "platform/qt_dates.h"

namespace tessaryn::session {

Session::Session(Services services, QObject *parent)
    : QObject(parent), services_(services), shownDate_(Today())
{
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &Session::ReportUnsaved);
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

std::uint32_t Session::AddEntry(DiaryEntry record)
{
    const auto index = static_cast<std::uint32_t>(store_.Entries().size());
    record.RecordIndex = index;
    DiaryChange change{OperationName("Add", record), {}, std::nullopt};
    change.Writes.Appended.push_back(std::move(record));
    Apply(std::move(change));
    return index;
}

void Session::ReplaceEntry(std::uint32_t i, DiaryEntry record)
{
    DiaryChange change{OperationName("Change", record), {}, std::nullopt};
    change.Writes.Replaced.emplace_back(i, std::move(record));
    Apply(std::move(change));
}

void Session::EraseEntry(std::uint32_t i)
{
    if (i >= store_.Entries().size())
        return;
    DiaryEntry erased = OwnedCopy(store_.Entries()[i]);
    DiaryChange change{OperationName("Erase", erased), {}, std::nullopt};
    erased.ItemType = kEmptySlot;
    change.Writes.Replaced.emplace_back(i, std::move(erased));
    Apply(std::move(change));
}

void Session::Apply(DiaryChange change)
{
    if (change.Writes.empty() && !change.TodoListNames)
        return;
    for (const auto &[index, record] : change.Writes.Replaced)
        if (index >= store_.Entries().size())
            return; // a change to a record that is not there: nothing is written
    undoStack_.push(new DiaryCommand(*this, std::move(change)));
}

void Session::DisarmAlarm(std::uint32_t i)
{
    if (i >= store_.Entries().size())
        return;
    // The alarm's armed state is the program's, not the file's: the record as the stack holds
    // it elsewhere keeps its own, and nothing becomes unsaved.
    DiaryEntry record = OwnedCopy(store_.Entries()[i]);
    if (record.AlarmArmed == 0)
        return;
    record.AlarmArmed = 0;
    store_.Replace(i, std::move(record));
}

void Session::Write(const std::vector<std::pair<std::uint32_t, DiaryEntry>> &replaced, std::size_t size,
                    const std::vector<DiaryEntry> &appended,
                    const std::optional<std::vector<std::string>> &todoListNames)
{
    for (const auto &[index, record] : replaced)
        store_.Replace(index, record);
    store_.Truncate(size);
    for (const DiaryEntry &record : appended)
        store_.Append(record);
    if (todoListNames)
        store_.SetTodoListNames(*todoListNames);
    emit entriesChanged();
}

void Session::MarkUnsaved()
{
    markedUnsaved_ = true;
    ReportUnsaved();
}

void Session::MarkSaved()
{
    markedUnsaved_ = false;
    undoStack_.setClean();
    ReportUnsaved();
}

void Session::ReplaceDiary(DiaryStore store)
{
    store_.ReplaceStore(std::move(store));
    undoStack_.clear();
    markedUnsaved_ = false;
    ReportUnsaved();
    emit storeReplaced();
}

void Session::NewDiary()
{
    DiaryStore fresh;
    fresh.Defaults = Store().Defaults;
    fresh.DefaultsLoaded = Store().DefaultsLoaded;
    ReplaceDiary(std::move(fresh));
}

void Session::UseBuiltInDefaults() { store_.SetBuiltInDefaults(); }

void Session::ReportUnsaved()
{
    const bool unsaved = HasUnsavedChanges();
    if (unsaved == reportedUnsaved_)
        return;
    reportedUnsaved_ = unsaved;
    emit unsavedChanged(unsaved);
}

} // namespace tessaryn::session
