#include "editor/repeat_save_dialog.h"

namespace tessaryn::editor {

namespace {

const ChoiceDialogLayout kLayout{
    .objectName = "repeatSaveDialog",
    .title = "Select Repeat mode",
    .size = {205, 137},
    .groupTitle = "Change Repeating entry",
    .group = {4, 2, 136, 96},
    .choices = {"All", "Just this one", "This and all future", "This and all previous"},
    .firstChoice = {4, 18, 128, 17}, // the longest item whole, clear of the frame
    .choiceStep = 18,
    .notes = {{"allAdvice", "Set to 'All' if you have Enabled ", {8, 102, 195, 15}},
              {"allAdvice2", "or Disabled an Occurance.", {8, 117, 195, 15}}},
    .okButton = {142, 12, 58, 25},
    .cancelButton = {142, 44, 58, 25},
};

} // namespace

RepeatSaveDialog::RepeatSaveDialog(QWidget *parent)
    : ChoiceDialog(kLayout, parent), allAdvice(notes[0]), allAdvice2(notes[1])
{
}

} // namespace tessaryn::editor
