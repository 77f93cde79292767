#include "app/find_dialog.h"

#include "data/ansi_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessaryn::app {

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Find");
    setModal(false);

    auto *label = new QLabel("Fi&nd what:", this);
    FindText = new QLineEdit(this);
    FindText->setObjectName("FindText");
    label->setBuddy(FindText);

    MatchCase = new QCheckBox("Match &case", this);
    MatchCase->setObjectName("MatchCase");
    WholeWord = new QCheckBox("Match &whole word only", this);
    WholeWord->setObjectName("WholeWord");

    auto *direction = new QGroupBox("Direction", this);
    direction->setObjectName("Direction");
    DirectionUp = new QRadioButton("&Up", direction);
    DirectionUp->setObjectName("DirectionUp");
    DirectionDown = new QRadioButton("&Down", direction);
    DirectionDown->setObjectName("DirectionDown");
    DirectionDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->setContentsMargins(6, 2, 6, 2);
    directionLayout->addWidget(DirectionUp);
    directionLayout->addWidget(DirectionDown);

    FindNextButton = new QPushButton("&Find Next", this);
    FindNextButton->setObjectName("FindNextButton");
    FindNextButton->setDefault(true);
    FindNextButton->setEnabled(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");

    auto *options = new QVBoxLayout;
    options->addWidget(WholeWord);
    options->addWidget(MatchCase);
    options->addStretch();

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindNextButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    grid->addWidget(label, 0, 0);
    grid->addWidget(FindText, 0, 1, 1, 2);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    resize(350, 110);

    connect(FindText, &QLineEdit::textChanged, this,
            [this](const QString &text) { FindNextButton->setEnabled(!text.isEmpty()); });
    connect(FindNextButton, &QPushButton::clicked, this, [this] { emit findNext(); });
    // The window is hidden, not closed, so the text and options are there the next time.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

FindOptions FindDialog::Options() const
{
    FindOptions options;
    options.Text = Utf8ToAnsi(FindText->text().toStdString());
    options.MatchCase = MatchCase->isChecked();
    options.WholeWord = WholeWord->isChecked();
    options.Down = DirectionDown->isChecked();
    return options;
}

} // namespace tessaryn::app
