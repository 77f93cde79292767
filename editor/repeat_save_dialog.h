#pragma once
// The repeat-save dialog: asked when the editor saves a repeating entry, it lets the user say
// whether the change means the whole series or only part of it. It only presents the choice;
// ApplyRepeatSave (entry_values.h) does what the choice means.

#include "editor/choice_dialog.h"
#include "editor/entry_values.h"

class QLabel;
class QWidget;

namespace tessaryn::editor {

class RepeatSaveDialog : public ChoiceDialog {
    Q_OBJECT
public:
    explicit RepeatSaveDialog(QWidget *parent = nullptr);

    // The item checked in the choice group: "All", "Just this one", "This and all future",
    // "This and all previous". It stays as the user left it between showings; the occurrence
    // dialog puts it back to All whenever it closes.
    RepeatSaveChoice Choice() const { return static_cast<RepeatSaveChoice>(ChoiceIndex()); }
    void SetChoice(RepeatSaveChoice choice) { SetChoiceIndex(static_cast<int>(choice)); }

    QLabel *allAdvice;
    QLabel *allAdvice2;
};

} // namespace tessaryn::editor
