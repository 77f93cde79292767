#pragma once
// The repeat-erase dialog: asked when the editor erases a repeating entry, it lets the user
// erase the whole series or only the one date. It only presents the choice; ApplyRepeatErase
// (entry_values.h) does what the choice means.

#include "editor/choice_dialog.h"
#include "editor/entry_values.h"

class QWidget;

namespace tessaryn::editor {

class RepeatEraseDialog : public ChoiceDialog {
    Q_OBJECT
public:
    explicit RepeatEraseDialog(QWidget *parent = nullptr);

    // The item checked in the choice group, "All" or "Just this one"; it stays as the user left
    // it between showings.
    RepeatEraseChoice Choice() const { return static_cast<RepeatEraseChoice>(ChoiceIndex()); }
    void SetChoice(RepeatEraseChoice choice) { SetChoiceIndex(static_cast<int>(choice)); }
};

} // namespace tessaryn::editor
