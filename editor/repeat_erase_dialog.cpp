#include "editor/repeat_erase_dialog.h"

namespace tessaryn::editor {

namespace {

const ChoiceDialogLayout kLayout{
    .objectName = "repeatEraseDialog",
    .title = "Select Action",
    .size = {217, 121},
    .groupTitle = "Erase Repeating entry",
    .group = {8, 10, 132, 96},
    .choices = {"All", "Just this one"},
    .firstChoice = {12, 30, 116, 17},
    .choiceStep = 30,
    .notes = {},
    .okButton = {148, 24, 62, 25},
    .cancelButton = {148, 64, 62, 25},
};

} // namespace

RepeatEraseDialog::RepeatEraseDialog(QWidget *parent) : ChoiceDialog(kLayout, parent) {}

} // namespace tessaryn::editor
