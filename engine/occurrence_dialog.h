#pragma once
// The occurrence dialog: lists the occurrences of the entry being edited by number, shows the
// date of the chosen one, and disables or enables the date shown. While the editor is open the
// entry's disabled dates live here; the editor fills them when it opens an entry and reads them
// back when it stores. The list logic is in occurrence_list.h; this file is only the window.

#include "data/diary_types.h"
#include "engine/occurrence_list.h"

#include <QDialog>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QWidget;

namespace tessaryn {

class TOccurForm : public QDialog {
    Q_OBJECT
public:
    explicit TOccurForm(QWidget *parent = nullptr);

    // The editor's working copy of the entry whose occurrences the next fill lists.
    void SetEditRecord(const DiaryEntry &record);

    // The disabled dates, in the order they were added. SetExceptions replaces them (the
    // editor, on opening an entry); the visible list follows when the dialog is next shown.
    ExceptionList &Exceptions() { return exceptions_; }
    void SetExceptions(std::vector<std::uint16_t> dates);

    // Lists the occurrences of the edit record up to 1999 or 31 December 2049, puts the spin on
    // the occurrence on `selectedDay` (or the last one before it), shows `selectedDay` itself in
    // SelDate, names the count in the caption and lets the spin go no further than the count.
    void FillOccurrenceList(std::uint16_t selectedDay);
    // OccCount := n.
    void ShowExceptionCount(std::size_t n);
    // Refills DisabledListbox (and the hidden ExeceptionList) from the disabled dates.
    void ShowDisabledDates();

    // The occurrences of the last fill.
    const OccurrenceList &Occurrences() const { return occurrences_; }

    // Handlers, named after their control and event.
    // SelDate := the date of the occurrence in the spin, red when it is disabled.
    void OccurSpinChange();
    // Appends SelDate's date to the disabled dates (a second copy too); the 256th is refused
    // with a message. A SelDate that is not a date is reported and nothing changes.
    void DisableButClick();
    // Removes the first copy of SelDate's date, then recolours for the spin's occurrence.
    void EnableButClick();
    // Lists again with the clicked disabled date selected.
    void DisabledListboxClick();
    void ExitButClick() { reject(); }
    void FormActivate() { ShowDisabledDates(); }
    // Leaves All chosen in the repeat-save dialog, as the labels here advise.
    void FormClose();

    QGroupBox *OccurrGroupBox;
    QLabel *Label15;
    QLabel *Label16;
    QSpinBox *OccurSpin;
    QLineEdit *SelDate;
    QLabel *Label1;
    QLabel *OccCount;
    QPushButton *EnableBut;
    QPushButton *DisableBut;
    QPushButton *ExitBut;
    QListWidget *ExeceptionList; // hidden: the disabled dates as decimal day numbers
    QLabel *Label2;
    QListWidget *DisabledListbox;
    QLabel *Label4;
    QLabel *Label5;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // SelDate's date, or nothing after telling the user it is not one.
    std::optional<std::uint16_t> SelectedDate();
    void SetSelDateColour(bool disabled);
    void ShowDisabledChange();

    DiaryEntry editRecord_;
    OccurrenceList occurrences_;
    ExceptionList exceptions_;
};

// The one occurrence dialog, set at start-up.
TOccurForm *&OccurForm();

} // namespace tessaryn
