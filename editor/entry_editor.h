#pragma once
// The entry editor: the one window in which an entry of any kind is made, changed, crossed out
// or erased. It works on a copy: only Add, Save and Erase write the store. What each field
// means lives in entry_values.h; this window moves those values in and out of its controls.

#include "data/diary_types.h"
#include "editor/entry_values.h"
#include "session/entry_requests.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::editor {

class DatePickerDialog;
class MemoWindow;
class OccurrenceDialog;
class RepeatEraseDialog;
class RepeatSaveDialog;

class EntryEditor : public QDialog {
    Q_OBJECT
public:
    // The dialogs are the ones this editor opens; each outlives it.
    EntryEditor(session::Session &session, OccurrenceDialog &occurrences, RepeatSaveDialog &repeatSave,
                RepeatEraseDialog &repeatErase, DatePickerDialog &datePicker, MemoWindow &memo,
                QWidget *parent = nullptr);

    // Opens the editor on `entry`'s record of the store; a record outside the store or an item
    // type outside 1..4 opens nothing. Returns when the editor has closed.
    void EditEntry(const session::OpenedEntry &entry);
    // Opens the editor empty for a new entry of `kind`. Returns when the editor has closed.
    void StartNewEntry(EntryKind kind);

    void ResetEditor();
    void LoadEditor();
    void UpdateEditorControls();
    void ShowRepeatPanel(bool show);
    void SetStartDateCaption(const QString &caption);
    void ShowRepeatGroup();

    // The controls as values, and back.
    EditorValues ReadControls() const;
    void WriteControls(const EditorValues &values);

    // What the controls do.
    // The start or the end changed: the end is not before the start (it is taken to it) and
    // the duration is end - start.
    void TimesChanged();
    // The duration changed: minutes of 60 go back to 0 with a beep; the end is start +
    // duration, wrapping at midnight, and then held as TimesChanged holds it.
    void DurationChanged();
    void SetAlarmHalfHourBefore();
    void TypeChosen();
    void RepeatToggled();
    void ForeverToggled();
    void DatedToggled();
    void TodoDatesChanged(QLineEdit *changed);
    void PickStartDate();
    void PickDueDate();
    void PickEndDate();
    void BaseYearToggled();
    void ShowElapsedYears();
    void CrossOut();
    void EnableEntry();
    void ViewMemo();
    void ShowOccurrences();
    void AddEntry();
    void SaveEntry();
    void EraseEntry();

    QWidget *timePanel, *anniversaryPanel, *todoPanel, *crossedOutPanel;
    QLabel *crossedOutMark, *pagePicture;
    QTimeEdit *startTime, *endTime;
    QLabel *startTimeLabel, *durationLabel, *endTimeLabel;
    QLabel *durationHoursLabel, *durationMinutesLabel; // "H" and "M" after the duration spins
    QPushButton *alarmHalfHourButton;
    QSpinBox *durationHours, *durationMinutes;
    QComboBox *anniversaryDisplay;
    QCheckBox *baseYearCheck;
    QSpinBox *baseYear;
    QLineEdit *elapsedYears;
    QLineEdit *dueDate;
    QLabel *dueDateLabel, *warningDaysLabel;
    QSpinBox *warningDays;
    QCheckBox *datedCheck;
    QComboBox *dueDateDisplay;
    QSpinBox *priority;
    QGroupBox *typeGroup;
    std::array<QRadioButton *, 4> typeButtons; // in EntryKind order
    QGroupBox *styleGroup;
    QCheckBox *boldCheck, *underlineCheck, *italicCheck;
    QPlainTextEdit *entryText;
    QSpinBox *slotTime;
    QLabel *slotTimeLabel;
    QCheckBox *repeatCheck;
    QLabel *repeatLabel;
    QCheckBox *datedTodoMark;
    QLineEdit *startDate;
    QLabel *startDateLabel;
    QWidget *alarmPanel;
    QCheckBox *alarmCheck;
    QComboBox *sound;
    QLabel *soundLabel, *alarmTimeLabel, *daysBeforeLabel;
    QTimeEdit *alarmTime;
    QSpinBox *daysBefore;
    QWidget *symbolPanel;
    QLabel *symbolLabel;
    QCheckBox *symbolCheck;
    QLineEdit *symbol;
    QWidget *memoPanel;
    QLabel *memoLabel;
    QCheckBox *memoCheck;
    QPushButton *viewMemoButton;
    QPushButton *crossOutButton, *enableButton, *eraseButton, *addButton, *saveButton, *cancelButton;
    QWidget *repeatPanel;
    QGroupBox *weeklyGroup, *monthlyByDateGroup, *monthlyByDayGroup;
    std::array<QCheckBox *, 7> weekdayChecks; // Monday first
    QComboBox *weekStart;
    QSpinBox *dayOfMonth;
    QComboBox *occurrence, *occurrenceWeekday;
    QLineEdit *endDate;
    QSpinBox *interval;
    QComboBox *repeatKind;
    QCheckBox *foreverCheck;
    QPushButton *occurrencesButton;

signals:
    // The editor was shown, and was closed again (the views are hidden meanwhile).
    void opened();
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTopLeft();
    void BuildMiddle();
    void BuildRight();
    void BuildRepeatPanel();
    // Tab goes through the controls in the order of the layout.
    void SetTabOrder();
    void SetDateControlsEnabled(bool on);
    void SetEntryControlsEnabled(bool on);
    // Tells the user why the form cannot be stored; false when there is nothing to refuse.
    bool Refuse(const std::optional<StoreRefusal> &refusal);
    void PickDate(QLineEdit *field, bool fromCalendar);
    // The entry as the editor holds it: the opened record, or an empty one on the calendar's
    // date for a new entry, with the form's values stored over it (a date field that is no
    // date keeps the record's date). The occurrence dialog lists this.
    DiaryEntry WorkingCopy() const;
    std::uint16_t CalendarDay() const;
    int TodoListChoice() const;

    session::Session &session_;
    OccurrenceDialog &occurrences_;
    RepeatSaveDialog &repeatSave_;
    RepeatEraseDialog &repeatErase_;
    DatePickerDialog &datePicker_;
    MemoWindow &memo_;
    DiaryEntry editRecord_;     // the opened entry as it was opened
    int openedIndex_ = -1;      // the record the editor was opened on; -1 for a new entry
    EditorValues lastValues_;   // what the controls held when the editor closed
    bool updating_ = false;     // set while the controls are filled, so their handlers keep still
};

} // namespace tessaryn::editor
