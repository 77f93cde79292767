#include "views/go_to_date.h"

#include "data/date_rules.h"
#include "data/locale_format.h"
#include "platform/ansi_qstring.h"
#include "platform/dialogs.h"
#include "platform/qt_dates.h"
#include "session/session.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <optional>
#include <string>

namespace tessaryn::views {

void GoToTypedDate(session::Session &session, QWidget *asker)
{
    // Once the question has closed the active window may be another (the desktop chooses), so
    // the error box and the question again would open far from where the user is.
    const platform::DialogOwner owner(session.Dialogs(), asker);
    const LocaleFormat &locale = session.Locale();
    const std::string label =
        std::string("Date (") + (locale.DayBeforeMonth() ? "dd/mm/yyyy" : "mm/dd/yyyy") + " or yyyy-mm-dd):";
    std::string typed =
        platform::FromAnsi(locale.ShortDate(platform::ToYmd(session.ShownDate()))).toStdString();
    // Days before 1970 or after 5 June 2149 are refused as the date fields refuse them: the
    // diary cannot hold an entry there, so a view would show nothing and add nothing.
    while (const std::optional<std::string> answer = session.Dialogs().AskText("Go to Date", label, typed)) {
        typed = *answer;
        if (const std::optional<std::uint16_t> day = platform::ParseTypedDate(locale, QString::fromStdString(typed))) {
            session.SetShownDate(platform::FromDayNumber(*day));
            session.RequestRefill();
            return;
        }
        session.Dialogs().Message(platform::MessageKind::Error, "\"" + typed + "\" is not a valid date.");
    }
}

QAction *AddGoToDateAction(QMenu *edit, session::Session &session)
{
    edit->addSeparator();
    QAction *goTo = edit->addAction("Go to &Date...");
    goTo->setObjectName("goToDateAction");
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QWidget *window = edit->parentWidget() != nullptr ? edit->parentWidget()->window() : nullptr;
    QObject::connect(goTo, &QAction::triggered, edit, [&session, window] { GoToTypedDate(session, window); });
    return goTo;
}

} // namespace tessaryn::views
