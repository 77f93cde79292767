#include "editor/repeat_erase_form.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace tessaryn::editor {

TRepeatEraseForm *&RepeatEraseForm()
{
    static TRepeatEraseForm *form = nullptr;
    return form;
}

TRepeatEraseForm::TRepeatEraseForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("RepeatEraseForm");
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

    SelectRepeat = new QGroupBox("Erase Repeating entry", this);
    SelectRepeat->setObjectName("SelectRepeat");
    SelectRepeat->setGeometry(8, 10, 132, 96);
    items_ = new QButtonGroup(this);
    const char *captions[] = {"All", "Just this one"};
    for (int i = 0; i < 2; ++i) {
        auto *item = new QRadioButton(captions[i], SelectRepeat);
        item->setObjectName(QString("SelectRepeatItem%1").arg(i));
        item->setGeometry(12, 30 + 30 * i, 116, 17);
        items_->addButton(item, i);
        SelectRepeatItems[static_cast<std::size_t>(i)] = item;
    }
    SelectRepeatItems[0]->setChecked(true);

    OkRep = new QPushButton("OK", this);
    OkRep->setObjectName("OkRep");
    OkRep->setGeometry(148, 24, 62, 25);
    OkRep->setDefault(true);
    connect(OkRep, &QPushButton::clicked, this, [this] { OkRepClick(); });
    CancelRep = new QPushButton("Cancel", this);
    CancelRep->setObjectName("CancelRep");
    CancelRep->setGeometry(148, 64, 62, 25);
    connect(CancelRep, &QPushButton::clicked, this, [this] { CancelRepClick(); });
}

RepeatEraseChoice TRepeatEraseForm::Choice() const
{
    const int id = items_->checkedId();
    return id < 0 ? RepeatEraseChoice::All : static_cast<RepeatEraseChoice>(id);
}

void TRepeatEraseForm::SetChoice(RepeatEraseChoice choice)
{
    if (QAbstractButton *item = items_->button(static_cast<int>(choice)))
        item->setChecked(true);
}

// Each showing starts with the focus on the chosen item, so Enter answers OK whichever button
// had the focus when the dialog last closed.
void TRepeatEraseForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QAbstractButton *item = items_->checkedButton())
        item->setFocus();
}

} // namespace tessaryn::editor
