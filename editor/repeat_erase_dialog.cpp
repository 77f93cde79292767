#include "editor/repeat_erase_dialog.h"
#include "platform/accessible_names.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace tessaryn::editor {

RepeatEraseDialog::RepeatEraseDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("repeatEraseDialog");
    setWindowTitle("Select Action");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(217, 121);
    // The positions and sizes below are made for this font. Where it is missing, Liberation
    // Sans comes next: fontconfig's own choice would be much wider and cut the date texts.
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans"});
    font.setPointSize(8);
    setFont(font);
    setModal(true);

    choiceGroup = new QGroupBox("Erase Repeating entry", this);
    choiceGroup->setObjectName("choiceGroup");
    choiceGroup->setGeometry(8, 10, 132, 96);
    items_ = new QButtonGroup(this);
    const char *captions[] = {"All", "Just this one"};
    for (int i = 0; i < 2; ++i) {
        auto *item = new QRadioButton(captions[i], choiceGroup);
        item->setObjectName(QString("choiceButton%1").arg(i));
        item->setGeometry(12, 30 + 30 * i, 116, 17);
        items_->addButton(item, i);
        choiceButtons[static_cast<std::size_t>(i)] = item;
    }
    choiceButtons[0]->setChecked(true);

    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(148, 24, 62, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { Confirm(); });
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(148, 64, 62, 25);
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    platform::NameControlsFromCaptions(*this);
}

RepeatEraseChoice RepeatEraseDialog::Choice() const
{
    const int id = items_->checkedId();
    return id < 0 ? RepeatEraseChoice::All : static_cast<RepeatEraseChoice>(id);
}

void RepeatEraseDialog::SetChoice(RepeatEraseChoice choice)
{
    if (QAbstractButton *item = items_->button(static_cast<int>(choice)))
        item->setChecked(true);
}

// Each showing starts with the focus on the chosen item, so Enter answers OK whichever button
// had the focus when the dialog last closed.
void RepeatEraseDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QAbstractButton *item = items_->checkedButton())
        item->setFocus();
}

} // namespace tessaryn::editor
