#pragma once
// The repeat-save dialog: asked when the editor saves a repeating entry, it lets the user say
// whether the change means the whole series or only part of it. It only presents the choice;
// ApplyRepeatSave (entry_values.h) does what the choice means.

#include "editor/entry_values.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QWidget;

namespace tessaryn::editor {

class RepeatSaveDialog : public QDialog {
    Q_OBJECT
public:
    explicit RepeatSaveDialog(QWidget *parent = nullptr);

    // The item checked in the choice group. It stays as the user left it between showings; the
    // occurrence dialog puts it back to All whenever it closes.
    RepeatSaveChoice Choice() const;
    void SetChoice(RepeatSaveChoice choice);

    // What the controls do.
    void Confirm() { accept(); }
    void Cancel() { reject(); }

    QGroupBox *choiceGroup;
    // "All", "Just this one", "This and all future", "This and all previous", in choice order.
    std::array<QRadioButton *, 4> choiceButtons{};
    QLabel *allAdvice;
    QLabel *allAdvice2;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *items_;
};

} // namespace tessaryn::editor
