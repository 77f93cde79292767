#include "editor/choice_dialog.h"
#include "platform/accessible_names.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace tessaryn::editor {

ChoiceDialog::ChoiceDialog(const ChoiceDialogLayout &layout, QWidget *parent) : QDialog(parent)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(layout.size);
    // The positions and sizes of a layout are made for this font. Where it is missing, Liberation
    // Sans comes next: fontconfig's own choice would be much wider and cut the date texts.
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans"});
    font.setPointSize(8);
    setFont(font);
    setModal(true);

    choiceGroup = new QGroupBox(layout.groupTitle, this);
    choiceGroup->setObjectName("choiceGroup");
    choiceGroup->setGeometry(layout.group);
    items_ = new QButtonGroup(this);
    for (int i = 0; i < static_cast<int>(layout.choices.size()); ++i) {
        auto *item = new QRadioButton(layout.choices[static_cast<std::size_t>(i)], choiceGroup);
        item->setObjectName(QString("choiceButton%1").arg(i));
        item->setGeometry(layout.firstChoice.translated(0, layout.choiceStep * i));
        items_->addButton(item, i);
        choiceButtons.push_back(item);
    }
    choiceButtons.front()->setChecked(true);

    for (const ChoiceDialogLayout::Note &note : layout.notes) {
        auto *label = new QLabel(note.text, this);
        label->setObjectName(note.objectName);
        label->setGeometry(note.geometry);
        notes.push_back(label);
    }

    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(layout.okButton);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { Confirm(); });
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(layout.cancelButton);
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    platform::NameControlsFromCaptions(*this);
}

int ChoiceDialog::ChoiceIndex() const
{
    // Nothing can be unchecked in an exclusive group once one item is set, but say the first if so.
    const int id = items_->checkedId();
    return id < 0 ? 0 : id;
}

void ChoiceDialog::SetChoiceIndex(int index)
{
    if (QAbstractButton *item = items_->button(index))
        item->setChecked(true);
}

// Each showing starts with the focus on the chosen item, so Enter answers OK whichever button
// had the focus when the dialog last closed.
void ChoiceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QAbstractButton *item = items_->checkedButton())
        item->setFocus();
}

} // namespace tessaryn::editor
