#include "app/find_all_window.h"

#include "app/result_list.h"

#include "data/date_rules.h"
#include "platform/accessible_names.h"
#include "platform/screen_placement.h"
#include "platform/ansi_qstring.h"
#include "session/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaryn::app {

namespace {

// The line of `shown` that holds position `start`.
std::string LineAt(const std::string &shown, int start)
{
    const auto at = static_cast<std::size_t>(std::clamp(start, 0, static_cast<int>(shown.size())));
    const std::size_t begin = at == 0 ? 0 : shown.rfind('\n', at - 1);
    const std::size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
    const std::size_t end = shown.find('\n', at);
    return shown.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

} // namespace

FindAllWindow::FindAllWindow(session::Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName("findAllWindow");
    setWindowTitle("Find All");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    resize(480, 260);

    heading = new QLabel(this);
    heading->setObjectName("heading");

    matchList = new QTreeWidget(this);
    matchList->setObjectName("matchList");
    platform::Describe(*matchList, "Matches", "Every match in the diary: the entry's date, text or memo, and the text");
    SetUpResultList(*matchList, {"Date", "Kind", "Text"}, {90, 50});
    connect(matchList, &QTreeWidget::itemDoubleClicked, this, &FindAllWindow::GoToCurrentMatch);

    goToButton = new QPushButton("&Go To", this);
    goToButton->setObjectName("goToButton");
    // Enter in the list goes to its current line.
    goToButton->setDefault(true);
    connect(goToButton, &QPushButton::clicked, this, &FindAllWindow::GoToCurrentMatch);
    closeButton = new QPushButton("Close", this);
    closeButton->setObjectName("closeButton");
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(goToButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(matchList, 1);
    layout->addLayout(buttons);

    // The lines name records by their place in the diary: listed again whenever it changes.
    const auto refill = [this] {
        if (isVisible())
            Fill();
    };
    connect(&session_, &session::Session::entriesChanged, this, refill);
    connect(&session_, &session::Session::storeReplaced, this, refill);
    platform::NameControlsFromCaptions(*this);
}

std::size_t FindAllWindow::ListMatches(const FindOptions &options)
{
    options_ = options;
    Fill();
    if (matches_.empty()) {
        hide();
        return 0;
    }
    matchList->setCurrentItem(matchList->topLevelItem(0));
    show();
    platform::BringToFront(*this);
    return matches_.size();
}

void FindAllWindow::Fill()
{
    const int current = matchList->currentItem() ? matchList->indexOfTopLevelItem(matchList->currentItem()) : 0;
    matchList->clear();
    const EntryTable &entries = session_.Store().Entries;
    matches_ = FindAll(entries, options_);
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const FindMatch &match = matches_[i];
        const DiaryEntry record = entries[match.Record];
        const bool memo = match.Place == MatchPlace::Memo;
        const std::string text = memo ? LineAt(MemoShownText(record.MemoText), match.Start) : record.ItemText.str();
        // A to-do without a date has none to show.
        const std::string date =
            record.ItemDate == kNoDate ? std::string() : session_.Locale().ShortDate(DayNumberToDate(record.ItemDate));
        auto *line = new QTreeWidgetItem(matchList, {platform::FromAnsi(date), memo ? QString("Memo") : QString("Text"),
                                                     platform::FromAnsi(text)});
        line->setData(0, Qt::UserRole, static_cast<int>(i));
        line->setToolTip(2, platform::FromAnsi(text));
    }
    const QString found = platform::FromAnsi(options_.Text);
    heading->setText(matches_.size() == 1 ? QString("1 match of \u201C%1\u201D:").arg(found)
                                          : QString("%1 matches of \u201C%2\u201D:").arg(matches_.size()).arg(found));
    if (!matches_.empty())
        matchList->setCurrentItem(
            matchList->topLevelItem(std::clamp(current, 0, static_cast<int>(matches_.size()) - 1)));
}

void FindAllWindow::GoToCurrentMatch()
{
    const QTreeWidgetItem *line = matchList->currentItem();
    if (line == nullptr)
        return;
    const int index = line->data(0, Qt::UserRole).toInt();
    if (index >= 0 && static_cast<std::size_t>(index) < matches_.size())
        emit matchChosen(matches_[static_cast<std::size_t>(index)]);
}

} // namespace tessaryn::app
