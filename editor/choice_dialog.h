#pragma once
// A small modal dialog that asks for one of a few choices: a group of radio items, OK and
// Cancel, and a few lines of advice. It only presents the choice; the dialogs built on it say
// what the items mean. The item chosen stays as the user left it between showings.

#include <QDialog>
#include <QRect>
#include <QSize>

#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QWidget;

namespace tessaryn::editor {

// What a choice dialog shows and where, in the dialog's own font.
struct ChoiceDialogLayout {
    struct Note {
        const char *objectName;
        const char *text;
        QRect geometry;
    };

    const char *objectName;
    const char *title;
    QSize size;
    const char *groupTitle;
    QRect group;
    std::vector<const char *> choices; // in choice order, the first checked at the start
    QRect firstChoice;                 // in the group; each next item lower by choiceStep
    int choiceStep;
    std::vector<Note> notes; // lines of advice below the group
    QRect okButton;
    QRect cancelButton;
};

class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    ChoiceDialog(const ChoiceDialogLayout &layout, QWidget *parent);

    // The place of the item checked in the choice group (the first when none is).
    int ChoiceIndex() const;
    // Checks the item at `index`; an index of no item changes nothing.
    void SetChoiceIndex(int index);

    // What the controls do.
    void Confirm() { accept(); }
    void Cancel() { reject(); }

    QGroupBox *choiceGroup;
    // The items, in choice order.
    std::vector<QRadioButton *> choiceButtons;
    // The lines of advice, in the layout's order.
    std::vector<QLabel *> notes;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *items_;
};

} // namespace tessaryn::editor
