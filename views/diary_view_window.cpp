#include "views/diary_view_window.h"

#include "views/edit_menu.h"
#include "views/entry_list.h"
#include "views/go_to_date.h"
#include "views/window_printing.h"

#include "platform/accessible_names.h"
#include "platform/arrow_icon.h"
#include "platform/window_title.h"
#include "session/session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace tessaryn::views {

DiaryViewWindow::DiaryViewWindow(session::Session &session, const char *name, const QString &title, QWidget *parent)
    : QMainWindow(parent), session_(session)
{
    setObjectName(name);
    setWindowTitle(platform::TitleWithModifiedMark(title));
    // The caption names the diary, so it marks the diary's unsaved changes too.
    connect(&session_, &session::Session::unsavedChanged, this, &QWidget::setWindowModified);
    setWindowModified(session_.HasUnsavedChanges());
}

DiaryViewWindow::~DiaryViewWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void DiaryViewWindow::FinishSetUp()
{
    qApp->installEventFilter(this);
    platform::NameControlsFromCaptions(*this);
}

QMenu *DiaryViewWindow::AddMenu(const char *text, const char *name)
{
    QMenu *menu = menuBar()->addMenu(text);
    menu->setObjectName(name);
    return menu;
}

QAction *DiaryViewWindow::AddAction(QMenu *menu, const char *text, const char *name, std::function<void()> triggered)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    if (triggered)
        connect(action, &QAction::triggered, this, std::move(triggered));
    return action;
}

void DiaryViewWindow::AddCancelMenu()
{
    closeAction = AddAction(AddMenu("&Cancel", "cancelMenu"), "&Close Window", "closeAction", [this] { CloseView(); });
}

QMenu *DiaryViewWindow::AddAddMenu(const AddMenuTexts &texts)
{
    QMenu *add = AddMenu(texts.Menu, "addMenu");
    addTimedAction = AddAction(add, texts.Timed, "addTimedAction", [this] { AddTimedEntry(); });
    addUntimedAction = AddAction(add, texts.Untimed, "addUntimedAction", [this] { AddUntimedEntry(); });
    return add;
}

QAction *DiaryViewWindow::AddShowTodosAction(QMenu *options, std::function<void()> toggle)
{
    QAction *showTodos = AddAction(options, "Show &Todos", "showTodosAction");
    showTodos->setCheckable(true);
    connect(showTodos, &QAction::triggered, this, [showTodos, toggle = std::move(toggle)] {
        showTodos->setChecked(!showTodos->isChecked());
        toggle();
    });
    return showTodos;
}

void DiaryViewWindow::AddFindAndEditMenus()
{
    findAction = menuBar()->addAction("&Find");
    findAction->setObjectName("findAction");
    connect(findAction, &QAction::triggered, this, &DiaryViewWindow::FindText);
    AddGoToDateAction(AddEditMenu(*this, session_), session_);
}

DiaryViewWindow::PrintActions DiaryViewWindow::AddPrintMenu(PrintableView &view, const PrintMenuTexts &texts)
{
    QMenu *print = AddMenu("&Print", "printMenu");
    const PrintActions actions{AddAction(print, texts.Print, texts.PrintName),
                               AddAction(print, texts.Dialog, "printDialogAction"),
                               AddAction(print, texts.Setup, "printSetupAction")};
    ConnectPrintMenu(*this, view, session_, print, actions.Print, actions.Dialog, actions.Setup);
    return actions;
}

void DiaryViewWindow::FillOnDiaryChanges()
{
    // A visible view shows the diary as it is: after a change, and after another diary (or the
    // file read again from disk) took its place.
    auto fill = [this] {
        if (isVisible())
            Fill();
    };
    connect(&session_, &session::Session::entriesChanged, this, fill);
    connect(&session_, &session::Session::storeReplaced, this, fill);
}

QPushButton *DiaryViewWindow::AddStripButton(QWidget *parent, const char *text, const char *name,
                                             std::function<void()> clicked)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    return button;
}

QPushButton *DiaryViewWindow::AddCancelButton(QWidget *parent)
{
    return AddStripButton(parent, "Cancel", "cancelButton", [this] { CloseView(); });
}

QPushButton *DiaryViewWindow::AddTodayButton(QWidget *parent)
{
    return AddStripButton(parent, "Today", "todayButton", [this] { GoToToday(); });
}

QToolButton *DiaryViewWindow::AddStepButton(QWidget *parent, int direction, const char *name, const QString &toolTip,
                                            const QString &spokenName, const QString &spokenDescription)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(platform::ArrowIcon(direction < 0 ? Qt::LeftArrow : Qt::RightArrow, QSize(6, 10)));
    button->setToolTip(toolTip);
    platform::Describe(*button, spokenName, spokenDescription);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, direction] { Step(direction); });
    return button;
}

QFont DiaryViewWindow::CaptionFont(int pixels)
{
    QFont times("Times New Roman");
    times.setStyleHint(QFont::Serif);
    times.setPixelSize(pixels);
    return times;
}

void DiaryViewWindow::GoToToday()
{
    session_.SetShownDate(session_.Today());
    session_.RequestRefill();
}

void DiaryViewWindow::CloseView()
{
    hide();
    session_.SetView(ViewChoice::None);
}

void DiaryViewWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    CloseView();
}

bool DiaryViewWindow::ArrivesFirstAt(const QObject *watched) const
{
    // A key the focused control ignores travels on to its parents; it is handled once, where it
    // arrives first.
    const QWidget *first = QApplication::focusWidget();
    if (first == nullptr || first->window() != this)
        first = this;
    return watched == first;
}

bool DiaryViewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible() || !ArrivesFirstAt(watched))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool stepping = StepsWithShift() || !key->modifiers().testFlag(Qt::ShiftModifier);
    switch (key->key()) {
    case Qt::Key_Left:
        if (stepping)
            Step(-1);
        break;
    case Qt::Key_Right:
        if (stepping)
            Step(1);
        break;
    case Qt::Key_F3: emit findNextRequested(); break;
    case Qt::Key_Space:
        // In a day's list Space and Ctrl+Space select the line, as in any list.
        if (qobject_cast<const EntryList *>(watched) == nullptr)
            GoToToday();
        break;
    default: break;
    }
    return false; // the key still reaches the focused control
}

} // namespace tessaryn::views
