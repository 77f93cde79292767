#include "editor/repeat_save_form.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace tessaryn::editor {

TRepeatSaveForm *&RepeatSaveForm()
{
    static TRepeatSaveForm *form = nullptr;
    return form;
}

TRepeatSaveForm::TRepeatSaveForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("RepeatSaveForm");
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

    SelectRepeat = new QGroupBox("Change Repeating entry", this);
    SelectRepeat->setObjectName("SelectRepeat");
    SelectRepeat->setGeometry(4, 2, 132, 96);
    items_ = new QButtonGroup(this);
    const char *captions[] = {"All", "Just this one", "This and all future", "This and all previous"};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QRadioButton(captions[i], SelectRepeat);
        item->setObjectName(QString("SelectRepeatItem%1").arg(i));
        item->setGeometry(8, 18 + 18 * i, 122, 17);
        items_->addButton(item, i);
        SelectRepeatItems[static_cast<std::size_t>(i)] = item;
    }
    SelectRepeatItems[0]->setChecked(true);

    Label1 = new QLabel("Set to 'All' if you have Enabled ", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 102, 195, 15);
    Label2 = new QLabel("or Disabled an Occurance.", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, 117, 195, 15);

    OkRep = new QPushButton("OK", this);
    OkRep->setObjectName("OkRep");
    OkRep->setGeometry(142, 12, 58, 25);
    OkRep->setDefault(true);
    connect(OkRep, &QPushButton::clicked, this, [this] { OkRepClick(); });
    CancelRep = new QPushButton("Cancel", this);
    CancelRep->setObjectName("CancelRep");
    CancelRep->setGeometry(142, 44, 58, 25);
    connect(CancelRep, &QPushButton::clicked, this, [this] { CancelRepClick(); });
}

RepeatSaveChoice TRepeatSaveForm::Choice() const
{
    // Nothing can be unchecked in an exclusive group once one item is set, but say All if so.
    const int id = items_->checkedId();
    return id < 0 ? RepeatSaveChoice::All : static_cast<RepeatSaveChoice>(id);
}

void TRepeatSaveForm::SetChoice(RepeatSaveChoice choice)
{
    if (QAbstractButton *item = items_->button(static_cast<int>(choice)))
        item->setChecked(true);
}

// Each showing starts with the focus on the chosen item, so Enter answers OK whichever button
// had the focus when the dialog last closed.
void TRepeatSaveForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QAbstractButton *item = items_->checkedButton())
        item->setFocus();
}

} // namespace tessaryn::editor
