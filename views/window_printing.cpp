#include "views/window_printing.h"

#include "platform/dialogs.h"
#include "platform/printer.h"
#include "session/session.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QMenu>
#include <QImage>
#include <QWidget>

namespace tessaryn::views {

const char *const kPrintWarning =
    "Print may not work if Windows is set to 32 bit color!\n\r                         PRINT? ";

namespace {

// Puts the appearance on for as long as it lives, so the window is restored on every path.
class AppearanceOn {
public:
    explicit AppearanceOn(const PrintAppearance &appearance) : appearance_(appearance)
    {
        if (appearance_.Put)
            appearance_.Put();
        QApplication::processEvents(); // laid out and painted as it will be captured
    }
    ~AppearanceOn()
    {
        if (appearance_.TakeOff)
            appearance_.TakeOff();
    }
    AppearanceOn(const AppearanceOn &) = delete;
    AppearanceOn &operator=(const AppearanceOn &) = delete;

private:
    const PrintAppearance &appearance_;
};

// The client area of `window` at `scale`, as it looks with the appearance on.
QImage CaptureInLook(QWidget &window, const PrintAppearance &appearance, qreal scale)
{
    const AppearanceOn printing(appearance);
    return platform::CaptureClientArea(window, scale);
}

} // namespace

PrintOutcome PrintWindowImage(QWidget &window, const PrintAppearance &appearance, const std::string &title,
                              platform::Dialogs &dialogs, platform::Printer &printer)
{
    if (!dialogs.AskYesNo(kPrintWarning, false, platform::MessageKind::Warning))
        return {};
    if (const std::optional<std::string> file = printer.FileReplacedByPrint())
        if (!dialogs.AskYesNo("The print goes to the file \"" + *file + "\", which exists.\nReplace it?", false,
                              platform::MessageKind::Warning))
            return {};
    const QImage picture = CaptureInLook(window, appearance, printer.CaptureScale());
    const platform::PrintResult result = printer.PrintPicture(picture, title);
    return {!result.Failure, result.Failure, result.PausedQueue};
}

std::optional<std::string> PrintWindowImageToPdf(QWidget &window, const PrintAppearance &appearance,
                                                 const std::string &title, const std::string &path,
                                                 platform::Printer &printer)
{
    return printer.PrintPictureToPdf(CaptureInLook(window, appearance, platform::kPaperCaptureScale), path, title);
}

void PreviewWindowImage(QWidget &window, const PrintAppearance &appearance, const std::string &title,
                        platform::Printer &printer)
{
    printer.PreviewPicture(CaptureInLook(window, appearance, printer.CaptureScale()), title);
}

std::string PrintTitle(const session::Session &session, const PrintableView &view)
{
    const std::string diary = session.Places().CurrentFileName;
    const QString name = QFileInfo(QString::fromStdString(diary)).fileName();
    return (name.isEmpty() ? std::string("Diary") : name.toStdString()) + " " + view.PrintName();
}

std::string DefaultPdfPath(const session::Session &session, const PrintableView &view)
{
    const session::DiaryPlaces &store = session.Places();
    const QFileInfo diary(QString::fromStdString(store.CurrentFileName));
    const QString folder = store.CurrentFileName.empty() ? QString::fromStdString(store.DiaryDirectory)
                                                         : diary.absolutePath();
    const QString base = store.CurrentFileName.empty() ? QStringLiteral("Diary") : diary.completeBaseName();
    const QString file = base + " " + QString::fromStdString(view.PrintName()) + ".pdf";
    return (folder.isEmpty() ? file : QDir(folder).filePath(file)).toStdString();
}

std::optional<std::string> WriteViewPdf(QWidget &window, PrintableView &view, session::Session &session,
                                        const std::string &path)
{
    return PrintWindowImageToPdf(window, view.PrintLook(), PrintTitle(session, view), path, session.Printer());
}

void ConnectPrintMenu(QWidget &window, PrintableView &view, session::Session &session, QMenu *menu, QAction *print,
                      QAction *printDialog, QAction *printSetup)
{
    // Print to PDF: the file asked for (the view's own name offered), then written.
    const auto toPdf = [&window, &view, &session] {
        const platform::DialogOwner owner(session.Dialogs(), &window);
        platform::FileDialogRequest request;
        request.Title = "Print to PDF";
        request.Filters = {{"PDF document", "*.pdf"}};
        request.FileName = DefaultPdfPath(session, view);
        request.InitialDirectory = QFileInfo(QString::fromStdString(request.FileName)).absolutePath().toStdString();
        request.OverwritePrompt = true;
        const std::optional<std::string> path = session.Dialogs().SaveFile(request);
        if (!path)
            return;
        if (const std::optional<std::string> failed = WriteViewPdf(window, view, session, *path))
            session.Dialogs().Message(platform::MessageKind::Error, *failed);
    };
    QObject::connect(print, &QAction::triggered, &window, [&window, &view, &session, toPdf] {
        // The boxes open over this window: once the question before the print is answered no
        // window may be active, and a box with no owner opens in the middle of the screen.
        const platform::DialogOwner owner(session.Dialogs(), &window);
        const PrintOutcome outcome =
            PrintWindowImage(window, view.PrintLook(), PrintTitle(session, view), session.Dialogs(), session.Printer());
        // Never a silent failure: the user is told, and offered the page as a file instead.
        if (outcome.Failure && session.Dialogs().AskYesNo("The page could not be printed: " + *outcome.Failure +
                                                              ".\n\nWrite it to a PDF file instead (Print to PDF)?",
                                                          false, platform::MessageKind::Warning))
            toPdf();
        // A paused queue keeps the page until it is resumed, which may be long after.
        if (!outcome.PausedQueue.empty())
            session.Dialogs().Message(platform::MessageKind::Information,
                                      "The page is in the queue of the printer \"" + outcome.PausedQueue +
                                          "\", which is paused: it is printed once the printer is resumed.");
    });
    // The two dialogs only configure the printer, in landscape before they open.
    QObject::connect(printDialog, &QAction::triggered, &window, [&session] {
        session.Printer().SetLandscape();
        session.Printer().ShowPrintDialog();
    });
    QObject::connect(printSetup, &QAction::triggered, &window, [&session] {
        session.Printer().SetLandscape();
        session.Printer().ShowSetupDialog();
    });
    // Under the print command it shows, where desktop programs keep it, before the set-up items.
    auto *preview = new QAction("Print Pre&view...", menu);
    preview->setObjectName("printPreviewAction");
    menu->insertAction(printDialog, preview);
    QObject::connect(preview, &QAction::triggered, &window, [&window, &view, &session] {
        PreviewWindowImage(window, view.PrintLook(), PrintTitle(session, view), session.Printer());
    });
    // The print command has P; T is free in every print menu.
    QAction *pdf = menu->addAction("Print &to PDF...");
    pdf->setObjectName("printPdfAction");
    QObject::connect(pdf, &QAction::triggered, &window, toPdf);
    for (QAction *action : {print, printDialog, printSetup})
        action->setEnabled(true);
}

} // namespace tessaryn::views
