#pragma once
// The occurrence dialog: lists the occurrences of the entry being edited by number, shows the
// date of the chosen one, and disables or enables the date shown. While the editor is open the
// entry's disabled dates live here; the editor fills them when it opens an entry and reads them
// back when it stores. The list logic is in the engine (occurrence_list.h); this is the window.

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

namespace tessaryn::session {
class Session;
}

namespace tessaryn::editor {

class OccurrenceDialog : public QDialog {
    Q_OBJECT
public:
    explicit OccurrenceDialog(session::Session &session, QWidget *parent = nullptr);

    // The editor's working copy of the entry whose occurrences the next fill lists.
    void SetEditRecord(const DiaryEntry &record);

    // The disabled dates, in the order they were added. SetExceptions replaces them (the
    // editor, whenever it fills its controls); the count and both lists follow at once.
    ExceptionList &Exceptions() { return exceptions_; }
    void SetExceptions(std::vector<std::uint16_t> dates);

    // Lists the occurrences of the edit record up to 1999 or 31 December 2049, puts the spin on
    // the occurrence on `selectedDay` (or the last one before it), shows `selectedDay` itself in
    // occurrenceDate, names the count in the caption and lets the spin go no further than the count.
    void FillOccurrenceList(std::uint16_t selectedDay);
    // disabledCount := n.
    void ShowExceptionCount(std::size_t n);
    // Refills disabledDates (and the hidden disabledDayNumbers) from the disabled dates.
    void ShowDisabledDates();
    // Both lists and the count from the disabled dates, so the count is always the list's.
    void ShowDisabledChange();

    // The occurrences of the last fill.
    const OccurrenceList &Occurrences() const { return occurrences_; }

    // What the controls do.
    // occurrenceDate := the date of the occurrence in the spin, red when it is disabled.
    void ShowChosenOccurrence();
    // Appends occurrenceDate's date to the disabled dates (a second copy too); the 256th is refused
    // with a message. A occurrenceDate that is not a date is reported and nothing changes.
    void DisableShownDate();
    // Removes the first copy of occurrenceDate's date, then recolours for the spin's occurrence.
    void EnableShownDate();
    // Lists again with the clicked disabled date selected.
    void ShowDisabledDate();
    void ExitDialog() { reject(); }

    QGroupBox *occurrencesGroup;
    QLabel *occurrenceNumberLabel;
    QLabel *occurrenceDateLabel;
    QSpinBox *occurrenceNumber;
    QLineEdit *occurrenceDate;
    QLabel *disabledCountLabel;
    QLabel *disabledCount;
    QPushButton *enableButton;
    QPushButton *disableButton;
    QPushButton *exitButton;
    QListWidget *disabledDayNumbers; // hidden: the disabled dates as decimal day numbers
    QLabel *disabledLabel;
    QListWidget *disabledDates;
    QLabel *saveAdvice;
    QLabel *repeatModeAdvice;

signals:
    // Every way out of the dialog ends here; the repeat-save dialog then goes back to "All", as
    // the advice at the bottom of this dialog says.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // occurrenceDate's date, or nothing after telling the user it is not one.
    std::optional<std::uint16_t> SelectedDate();
    void ColourShownDate(bool disabled);

    session::Session &session_;
    DiaryEntry editRecord_;
    OccurrenceList occurrences_;
    ExceptionList exceptions_;
};

} // namespace tessaryn::editor
