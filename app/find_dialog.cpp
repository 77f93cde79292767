#include "app/find_dialog.h"

#include "data/ansi_text.h"
#include "platform/accessible_names.h"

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
    findText = new QLineEdit(this);
    findText->setObjectName("findText");
    label->setBuddy(findText);

    matchCase = new QCheckBox("Match &case", this);
    matchCase->setObjectName("matchCase");
    wholeWord = new QCheckBox("Match &whole word only", this);
    wholeWord->setObjectName("wholeWord");
    searchMemos = new QCheckBox("Search &memos", this);
    searchMemos->setObjectName("searchMemos");

    auto *direction = new QGroupBox("Direction", this);
    direction->setObjectName("direction");
    directionUp = new QRadioButton("&Up", direction);
    directionUp->setObjectName("directionUp");
    directionDown = new QRadioButton("&Down", direction);
    directionDown->setObjectName("directionDown");
    directionDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->setContentsMargins(6, 2, 6, 2);
    directionLayout->addWidget(directionUp);
    directionLayout->addWidget(directionDown);

    findNextButton = new QPushButton("&Find Next", this);
    findNextButton->setObjectName("findNextButton");
    findNextButton->setDefault(true);
    findNextButton->setEnabled(false);
    findAllButton = new QPushButton("Find &All", this);
    findAllButton->setObjectName("findAllButton");
    findAllButton->setEnabled(false);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("cancelButton");

    auto *options = new QVBoxLayout;
    options->addWidget(wholeWord);
    options->addWidget(matchCase);
    options->addWidget(searchMemos);
    options->addStretch();

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findNextButton);
    buttons->addWidget(findAllButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findText, 0, 1, 1, 2);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2, Qt::AlignTop);
    grid->addLayout(buttons, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    resize(350, 110);
    // Tab follows the layout, row by row: the text and its button, the options under them and
    // the direction, Find All at their right, then Cancel.
    setTabOrder(findText, findNextButton);
    setTabOrder(findNextButton, wholeWord);
    setTabOrder(wholeWord, matchCase);
    setTabOrder(matchCase, searchMemos);
    setTabOrder(searchMemos, directionUp);
    setTabOrder(directionUp, directionDown);
    setTabOrder(directionDown, findAllButton);
    setTabOrder(findAllButton, cancelButton);

    connect(findText, &QLineEdit::textChanged, this, [this](const QString &text) {
        findNextButton->setEnabled(!text.isEmpty());
        findAllButton->setEnabled(!text.isEmpty());
    });
    connect(findNextButton, &QPushButton::clicked, this, [this] { emit findNext(); });
    connect(findAllButton, &QPushButton::clicked, this, [this] { emit findAll(); });
    // The window is hidden, not closed, so the text and options are there the next time.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::hide);
    platform::NameControlsFromCaptions(*this);
}

FindOptions FindDialog::Options() const
{
    FindOptions options;
    options.Text = Utf8ToAnsi(findText->text().toStdString());
    options.MatchCase = matchCase->isChecked();
    options.WholeWord = wholeWord->isChecked();
    options.Down = directionDown->isChecked();
    options.SearchMemos = searchMemos->isChecked();
    return options;
}

} // namespace tessaryn::app
