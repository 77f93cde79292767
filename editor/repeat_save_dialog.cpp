#include "editor/repeat_save_dialog.h"
#include "platform/accessible_names.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace tessaryn::editor {

RepeatSaveDialog::RepeatSaveDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("repeatSaveDialog");
    setWindowTitle("Select Repeat mode");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(205, 137);
    // The positions and sizes below are made for this font. Where it is missing, Liberation
    // Sans comes next: fontconfig's own choice would be much wider and cut the date texts.
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans"});
    font.setPointSize(8);
    setFont(font);
    setModal(true);

    choiceGroup = new QGroupBox("Change Repeating entry", this);
    choiceGroup->setObjectName("choiceGroup");
    choiceGroup->setGeometry(4, 2, 136, 96);
    items_ = new QButtonGroup(this);
    const char *captions[] = {"All", "Just this one", "This and all future", "This and all previous"};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QRadioButton(captions[i], choiceGroup);
        item->setObjectName(QString("choiceButton%1").arg(i));
        item->setGeometry(4, 18 + 18 * i, 128, 17); // the longest item whole, clear of the frame
        items_->addButton(item, i);
        choiceButtons[static_cast<std::size_t>(i)] = item;
    }
    choiceButtons[0]->setChecked(true);

    allAdvice = new QLabel("Set to 'All' if you have Enabled ", this);
    allAdvice->setObjectName("allAdvice");
    allAdvice->setGeometry(8, 102, 195, 15);
    allAdvice2 = new QLabel("or Disabled an Occurance.", this);
    allAdvice2->setObjectName("allAdvice2");
    allAdvice2->setGeometry(8, 117, 195, 15);

    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(142, 12, 58, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { Confirm(); });
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(142, 44, 58, 25);
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    platform::NameControlsFromCaptions(*this);
}

RepeatSaveChoice RepeatSaveDialog::Choice() const
{
    // Nothing can be unchecked in an exclusive group once one item is set, but say All if so.
    const int id = items_->checkedId();
    return id < 0 ? RepeatSaveChoice::All : static_cast<RepeatSaveChoice>(id);
}

void RepeatSaveDialog::SetChoice(RepeatSaveChoice choice)
{
    if (QAbstractButton *item = items_->button(static_cast<int>(choice)))
        item->setChecked(true);
}

// Each showing starts with the focus on the chosen item, so Enter answers OK whichever button
// had the focus when the dialog last closed.
void RepeatSaveDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QAbstractButton *item = items_->checkedButton())
        item->setFocus();
}

} // namespace tessaryn::editor
