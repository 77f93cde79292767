#pragma once
// The entry editor: the one window in which an entry of any kind is made, changed, crossed out
// or erased. It works on a copy: only Add, Save and Erase write the store. What each field
// means lives in entry_values.h; this window moves those values in and out of its controls.

#include "data/diary_types.h"
#include "editor/entry_values.h"

#include <QDialog>

#include <array>
#include <functional>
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

namespace tessaryn::editor {

class TEditItemForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditItemForm(QWidget *parent = nullptr);

    // Opens the editor on record `recordIndex` of the store, from list `box` ("Timed", "unTimed",
    // "ToDo", or a week or month list's number); a line type outside 1..4 opens nothing.
    // Returns when the editor has closed.
    void EditListLine(int recordIndex, int lineIndex, int lineType, const std::string &box);
    // Opens the editor empty for a new entry of editor type 0 Timed, 1 Untimed or 3 ToDo.
    void StartNewEntry(int type);

    void ResetEditor();
    void LoadEditor();
    void UpdateEditorControls();
    void ShowRepeatPanel(bool show);
    void ShowRepeatGroup();

    // The controls as values, and back.
    EditorValues ReadControls() const;
    void WriteControls(const EditorValues &values);

    // Handlers, named after their control and event.
    void TimeChange();
    void DurationChange();
    void Subt30ButClick();
    void RadioTypeClick();
    void repeatCheckClick();
    void ForeverClick();
    void TodoDatedClick();
    void DueDateEditChange(QLineEdit *changed);
    void DateStartDblClick();
    void DueDateEditDblClick();
    void DateEndDblClick();
    void BaseYearYesClick();
    void AnniYearSpinChange();
    void CrossOutButClick();
    void TickButClick();
    void MemoButClick();
    void OccutButClick();
    void AddItemButClick();
    void save();
    void eraseClick();

    // Run after a store or an erase: the year planner's cache is dropped.
    std::function<void()> StoreChanged;

    QLabel *boxNum;
    QWidget *TimePanel, *AnniPanel, *TodoPanel, *DisPanel;
    QLabel *CrossedImage, *Image1;
    QTimeEdit *Time, *EndTime;
    QLabel *tlab, *dlab, *elab;
    QPushButton *Subt30But;
    QSpinBox *DureHSpin, *DureMSpin;
    QComboBox *AnniDisplayAs;
    QCheckBox *BaseYearYes;
    QSpinBox *AnniYearSpin;
    QLineEdit *AniDisplayYears;
    QLineEdit *DueDateEdit;
    QLabel *warningLab, *DayWarnLab;
    QSpinBox *TodoDaysPrev;
    QCheckBox *TodoDated;
    QComboBox *DueDateCombo;
    QSpinBox *SpinPri;
    QGroupBox *RadioType;
    std::array<QRadioButton *, 4> TypeButtons;
    QGroupBox *StyleGroup;
    QCheckBox *BoldCheck, *UnderlineCheck, *ItalicCheck;
    QPlainTextEdit *Edit1;
    QSpinBox *SlotNumSpin;
    QLabel *SlotNumLab;
    QCheckBox *repeatCheck;
    QLabel *Label8;
    QCheckBox *IsDatedToDo;
    QLineEdit *DateStart;
    QLabel *Datelab;
    QWidget *Panel1;
    QCheckBox *Alarm;
    QComboBox *SoundCombo;
    QLabel *SoundLab, *atlab, *daysprev;
    QTimeEdit *AlarmTime;
    QSpinBox *SpinDaysPrev;
    QWidget *Panel3;
    QLabel *displetter;
    QCheckBox *SymbolCheck;
    QLineEdit *AnniSymbol;
    QWidget *Panel2;
    QLabel *Label2;
    QCheckBox *MemoCheckBox;
    QPushButton *MemoBut;
    QPushButton *CrossOutBut, *TickBut, *erase, *AddItemBut, *SaveItem, *Cancel;
    QWidget *RepeatPanel;
    QGroupBox *RepeatWeekGroup, *monthDATEgroup, *monthDaysGroup;
    std::array<QCheckBox *, 7> WeekdayChecks; // CheckBox1..CheckBox7, Monday first
    QComboBox *StartOfWeekCombo;
    QSpinBox *SpinDays;
    QComboBox *Occurcombo, *DOWcombo;
    QLineEdit *DateEnd;
    QSpinBox *SpinInterval;
    QComboBox *RepeatCombo;
    QCheckBox *Forever;
    QPushButton *OccutBut;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTopLeft();
    void BuildMiddle();
    void BuildRight();
    void BuildRepeatPanel();
    void SetDateControlsEnabled(bool on);
    void SetEntryControlsEnabled(bool on);
    bool Refuse(const std::optional<std::string> &problem);
    void PickDate(QLineEdit *field, bool fromCalendar);
    std::uint16_t CalendarDay() const;
    int TodoListChoice() const;
    void Changed();

    DiaryEntry editRecord_;     // the working copy of the opened entry
    int openedIndex_ = -1;      // the record the editor was opened on; -1 for a new entry
    EditorValues lastValues_;   // what the controls held when the editor closed
    bool updating_ = false;     // set while the controls are filled, so their handlers keep still
};

// The one editor window, or nullptr before it is made.
TEditItemForm *&EditItemForm();

} // namespace tessaryn::editor
