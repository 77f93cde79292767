#pragma once
// The repeat-erase dialog: asked when the editor erases a repeating entry, it lets the user
// erase the whole series or only the one date. It only presents the choice; ApplyRepeatErase
// (entry_values.h) does what the choice means.

#include "editor/entry_values.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QWidget;

namespace tessaryn::editor {

class RepeatEraseDialog : public QDialog {
    Q_OBJECT
public:
    explicit RepeatEraseDialog(QWidget *parent = nullptr);

    // The item checked in the choice group; it stays as the user left it between showings.
    RepeatEraseChoice Choice() const;
    void SetChoice(RepeatEraseChoice choice);

    // What the controls do.
    void Confirm() { accept(); }
    void Cancel() { reject(); }

    QGroupBox *choiceGroup;
    // "All", "Just this one", in choice order.
    std::array<QRadioButton *, 2> choiceButtons{};
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *items_;
};

} // namespace tessaryn::editor
