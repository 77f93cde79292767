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

class TRepeatEraseForm : public QDialog {
    Q_OBJECT
public:
    explicit TRepeatEraseForm(QWidget *parent = nullptr);

    // The item checked in SelectRepeat; it stays as the user left it between showings.
    RepeatEraseChoice Choice() const;
    void SetChoice(RepeatEraseChoice choice);

    // Handlers, named after their control and event.
    void OkRepClick() { accept(); }
    void CancelRepClick() { reject(); }

    QGroupBox *SelectRepeat;
    // "All", "Just this one", in choice order.
    std::array<QRadioButton *, 2> SelectRepeatItems{};
    QPushButton *OkRep;
    QPushButton *CancelRep;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *items_;
};

// The one repeat-erase dialog, set at start-up.
TRepeatEraseForm *&RepeatEraseForm();

} // namespace tessaryn::editor
