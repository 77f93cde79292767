// The week, month and year views printed as their pictures: the warning first, each view's
// print appearance at the moment of capture and the window put back afterwards, the two printer
// dialogs, the page written to a PDF file, and the print preview showing that same page.

#include "app/application.h"
#include "platform/print_spooler.h"
#include "platform/printer.h"
#include "tests/app/sample_program.h"
#include "tests/session/test_services.h"
#include "tests/views/view_windows.h"
#include "views/window_printing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace tessaryn::views {
namespace {

class ViewPrintingTest : public test::SampleProgramTest {
protected:
    // The view chosen in the main window, as a person would.
    QMainWindow &Show(ViewChoice view) { return test::ChooseView(program, view); }

    static QAction *Item(QMainWindow &window, const char *name) { return window.findChild<QAction *>(name); }

    platform::RecordingPrinter &printer = services.printer;
};

TEST_F(ViewPrintingTest, NoToTheWarningPrintsNothingAndChangesNothing)
{
    const struct {
        ViewChoice view;
        const char *item;
    } cases[] = {{ViewChoice::Week, "printWeekAction"}, {ViewChoice::Month, "printMonthAction"}, {ViewChoice::Year, "printYearAction"}};
    for (const auto &c : cases) {
        QMainWindow &window = Show(c.view);
        const QSize before = window.size();
        dialogs.shown.clear();
        dialogs.yesNoAnswers = {false};
        Item(window, c.item)->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.item;
        EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Warning);
        EXPECT_EQ(dialogs.shown[0].Text, "Print may not work if Windows is set to 32 bit color!\n\r"
                                         "                         PRINT? ");
        EXPECT_TRUE(printer.printed.empty());
        EXPECT_EQ(window.size(), before);
    }
}

TEST_F(ViewPrintingTest, EachViewPrintsInItsPrintLookAndComesBack)
{
    // The week: the blank panel lies over the buttons in the picture and is gone afterwards.
    WeekView &week = static_cast<WeekView &>(Show(ViewChoice::Week));
    const QSize weekSize = week.size();
    dialogs.yesNoAnswers = {true};
    week.printWeekAction->trigger();
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].deviceIndependentSize().toSize(), week.centralWidget()->size());
    const QPoint today = week.todayButton->mapTo(week.centralWidget(), week.todayButton->rect().center());
    EXPECT_EQ(printer.printed[0].pixelColor(today), week.blankPanel->palette().color(QPalette::Window));
    EXPECT_FALSE(week.blankPanel->isVisible());
    EXPECT_EQ(week.size(), weekSize);
    EXPECT_EQ(printer.titles[0], "sample.ivr week 2026-52");

    // The month, in both sizes: 80 pixels higher with the white band and no buttons, then back.
    for (bool large : {false, true}) {
        if (program.Main().largeFontsAction->isChecked() != large)
            program.Main().largeFontsAction->trigger();
        MonthView &month = static_cast<MonthView &>(Show(ViewChoice::Month));
        const int height = month.height();
        EXPECT_EQ(height, large ? 506 : 446);
        dialogs.yesNoAnswers = {true};
        printer.printed.clear();
        month.printMonthAction->trigger();
        ASSERT_EQ(printer.printed.size(), 1u);
        const QImage &picture = printer.printed[0];
        EXPECT_EQ(picture.deviceIndependentSize().height(), height + 80 - month.menuBar()->height());
        EXPECT_EQ(picture.pixelColor(5, 40), QColor(Qt::white)); // the band above the grid
        EXPECT_EQ(month.height(), height);
        EXPECT_TRUE(month.cancelButton->isVisible());
        EXPECT_TRUE(month.buttonStrip->isVisible());
        EXPECT_EQ(month.topPanel->height(), 0);
    }

    // The year: 20 pixels higher, the title band over the bottom row, then back.
    YearView &year = static_cast<YearView &>(Show(ViewChoice::Year));
    const QSize yearSize = year.size();
    dialogs.yesNoAnswers = {true};
    printer.printed.clear();
    year.printYearAction->trigger();
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].deviceIndependentSize().toSize(), QSize(784, 530));
    EXPECT_EQ(year.titleBand->text().toStdString(), "Year Planner for  2026");
    const QPoint band = year.titleBand->mapTo(year.centralWidget(), QPoint(4, 4));
    EXPECT_EQ(printer.printed[0].pixelColor(band), QColor(0, 128, 128));
    EXPECT_FALSE(year.titleBand->isVisible());
    EXPECT_EQ(year.size(), yearSize);
    EXPECT_EQ(printer.titles.back(), "sample.ivr year 2026");
}

// A print that cannot be done is never silent: the reason is told and the page offered as a PDF
// file; a print that would write over a file asks first.
TEST_F(ViewPrintingTest, APrintThatFailsSaysWhyAndOffersAFile)
{
    MonthView &month = static_cast<MonthView &>(Show(ViewChoice::Month));
    printer.failure = "there is no printer: no print queue is set up, or the print spooler is not running";
    const std::string pdf = dir.filePath("month.pdf").toStdString();
    dialogs.yesNoAnswers = {true, true}; // the warning, then "write it to a PDF file instead?"
    dialogs.saveAnswers = {pdf};
    month.printMonthAction->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].Text, "The page could not be printed: there is no printer: no print queue is set up, or "
                                     "the print spooler is not running.\n\nWrite it to a PDF file instead (Print to PDF)?");
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));

    printer.failure.reset();
    printer.replacedFile = pdf;
    dialogs.shown.clear();
    dialogs.yesNoAnswers = {true, false}; // the warning, then No to replacing the file
    printer.printed.clear();
    month.printMonthAction->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].Text, "The print goes to the file \"" + pdf + "\", which exists.\nReplace it?");
    EXPECT_TRUE(printer.printed.empty());
}

TEST_F(ViewPrintingTest, TheDialogsOnlyConfigureThePrinterInLandscape)
{
    for (ViewChoice view : {ViewChoice::Week, ViewChoice::Month, ViewChoice::Year}) {
        QMainWindow &window = Show(view);
        const int landscape = printer.landscapeSettings;
        Item(window, "printDialogAction")->trigger();
        Item(window, "printSetupAction")->trigger();
        EXPECT_EQ(printer.landscapeSettings, landscape + 2);
    }
    EXPECT_EQ(printer.printDialogs, 3);
    EXPECT_EQ(printer.setupDialogs, 3);
    EXPECT_TRUE(printer.printed.empty());
}

TEST_F(ViewPrintingTest, PrintToPdfWritesTheSamePage)
{
    WeekView &week = static_cast<WeekView &>(Show(ViewChoice::Week));
    const QString pdf = dir.filePath("week.pdf");
    dialogs.saveAnswers = {pdf.toStdString()};
    Item(week, "printPdfAction")->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].FileName, TESSARYN_SOURCE_DIR "/examples/sample week 2026-52.pdf");
    EXPECT_TRUE(dialogs.shown.empty()); // no warning for a file
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(printer.printed.size(), 1u);
    const QImage picture = printer.printed[0];
    EXPECT_FALSE(week.blankPanel->isVisible());

    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The rendered page's picture, coarsely, is the window's: a few spots of the day blocks.
    QProcess render;
    render.start("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    QRect drawn; // where the page is not white
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y).lightness() < 250)
                drawn |= QRect(x, y, 1, 1);
    const QSizeF size = picture.deviceIndependentSize();
    // Corners of two weekday strips (teal, no text there) and of a day's list (white).
    for (const QPoint spot : {week.dayNameLabels[0]->geometry().topLeft() + QPoint(3, 3),
                              week.dayNameLabels[3]->geometry().topLeft() + QPoint(3, 3),
                              week.dayNameLabels[0]->geometry().topRight() + QPoint(20, 30)}) {
        const QPoint in = week.dayNameLabels[0]->parentWidget()->mapTo(week.centralWidget(), spot);
        const QColor expected = picture.pixelColor(in * picture.devicePixelRatio());
        const QPoint onPage(drawn.left() + int(in.x() * drawn.width() / size.width()),
                            drawn.top() + int(in.y() * drawn.width() / size.width()));
        const QColor got = page.pixelColor(onPage);
        EXPECT_NEAR(got.red(), expected.red(), 60);
        EXPECT_NEAR(got.green(), expected.green(), 60);
        EXPECT_NEAR(got.blue(), expected.blue(), 60);
    }
}

// The preview asks nothing, shows the picture Print would send, in the print look, and puts the
// window back before it opens; it sits under the print command it shows.
TEST_F(ViewPrintingTest, PreviewShowsThePicturePrintSends)
{
    const struct {
        ViewChoice view;
        const char *print;
        const char *title;
    } cases[] = {{ViewChoice::Week, "printWeekAction", "sample.ivr week 2026-52"},
                 {ViewChoice::Month, "printMonthAction", "sample.ivr month 2026-12"},
                 {ViewChoice::Year, "printYearAction", "sample.ivr year 2026"}};
    for (const auto &c : cases) {
        QMainWindow &window = Show(c.view);
        const QList<QAction *> items = window.findChild<QMenu *>("printMenu")->actions();
        ASSERT_EQ(items.size(), 5) << c.print;
        EXPECT_EQ(items[0]->objectName(), c.print);
        EXPECT_EQ(items[1]->objectName(), "printPreviewAction");
        EXPECT_EQ(items[1]->text(), "Print Pre&view...");

        const QSize before = window.size();
        dialogs.shown.clear();
        printer.previewed.clear();
        printer.previewTitles.clear();
        printer.printed.clear();
        items[1]->trigger();
        EXPECT_TRUE(dialogs.shown.empty()) << c.print; // no print warning: nothing is printed
        ASSERT_EQ(printer.previewed.size(), 1u) << c.print;
        EXPECT_EQ(printer.previewTitles[0], c.title);
        EXPECT_EQ(window.size(), before);
        EXPECT_TRUE(printer.printed.empty());

        dialogs.yesNoAnswers = {true};
        Item(window, c.print)->trigger();
        ASSERT_EQ(printer.printed.size(), 1u) << c.print;
        EXPECT_TRUE(printer.previewed[0] == printer.printed[0]) << c.print;
    }
}

// Through the real printer service on a spooler that answers as told: a page the system does not
// take is said to be lost and offered as a PDF file; a paused queue that holds it is named.
TEST(ViewPrintOnSpooler, SaysWhatBecameOfThePage)
{
    const struct {
        const char *name;
        platform::QueueState state;
        platform::MessageKind kind;
        std::string said;
    } cases[] = {
        {"a queue that refuses jobs", platform::QueueState::NotAccepting, platform::MessageKind::Warning,
         "The page could not be printed: the printer \"office\" is not accepting jobs.\n\n"
         "Write it to a PDF file instead (Print to PDF)?"},
        {"the spooler stopped", platform::QueueState::NoSpooler, platform::MessageKind::Warning,
         "The page could not be printed: the print spooler is not running, so the printer \"office\" cannot be "
         "reached.\n\nWrite it to a PDF file instead (Print to PDF)?"},
        {"a paused queue", platform::QueueState::Paused, platform::MessageKind::Information,
         "The page is in the queue of the printer \"office\", which is paused: it is printed once the printer "
         "is resumed."},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        test::TestServices services;
        platform::ScriptedSpooler spooler;
        spooler.defaultQueue = "office";
        spooler.states["office"] = c.state;
        platform::QtPrinter printer(services.dialogs, spooler);
        app::Application program{{services.clock, services.dialogs, services.launcher, EnglishLocale(),
                                   services.files, services.notifier, printer, services.clipboard},
                                  {TESSARYN_SOURCE_DIR "/examples/sample.ivr"},
                                  dir.filePath("Ivarel.Ini").toStdString()};
        program.Show();
        program.Session().SetShownDate(QDate(2026, 12, 24));
        program.Main().SelectView(static_cast<int>(ViewChoice::Month));
        QApplication::processEvents();
        const std::string pdf = dir.filePath("month.pdf").toStdString();
        services.dialogs.yesNoAnswers = {true, true}; // the warning, then the PDF offered
        services.dialogs.saveAnswers = {pdf};
        program.MonthView().printMonthAction->trigger();
        ASSERT_EQ(services.dialogs.shown.size(), 2u) << c.name;
        EXPECT_EQ(services.dialogs.shown[1].Kind, c.kind) << c.name;
        EXPECT_EQ(services.dialogs.shown[1].Text, c.said) << c.name;
        // Over the view that printed, not wherever the desktop's activity went meanwhile.
        for (const auto &box : services.dialogs.shown)
            EXPECT_EQ(box.Owner, &program.MonthView()) << c.name << ": " << box.Text;
        const bool lost = c.kind == platform::MessageKind::Warning;
        EXPECT_EQ(QFile::exists(QString::fromStdString(pdf)), lost) << c.name;
        EXPECT_EQ(spooler.jobs.size(), lost ? 0u : 1u) << c.name;
    }
}

// Both pages are drawn finely and then shrunk alike, so that neither side's way of sampling a
// large page into few pixels decides the comparison.
constexpr int kFineWidth = 960, kCoarseWidth = 120;

QImage Coarse(const QImage &fine)
{
    return fine.convertToFormat(QImage::Format_RGB32)
        .scaledToWidth(kCoarseWidth, Qt::SmoothTransformation);
}

// The page the system's preview dialog shows, drawn `width` pixels across: the preview's scene
// holds one item per page, whose origin is the paper's top-left corner.
QImage PreviewPage(QPrintPreviewDialog &dialog, int width)
{
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    auto *view = preview != nullptr ? preview->findChild<QGraphicsView *>() : nullptr;
    if (view == nullptr || preview->pageCount() != 1 || view->scene()->items().size() != 1)
        return {};
    QPrinter &printer = *dialog.printer();
    const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    const QRectF onScene = view->scene()->items()[0]->mapRectToScene(QRectF(QPointF(0, 0), paper));
    QImage page(width, qRound(width * paper.height() / paper.width()), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    view->scene()->render(&painter, QRectF(page.rect()), onScene);
    return page;
}

// Through the real printer service: the page its preview dialog shows is, pixel for pixel at a
// coarse resolution, the page Print to PDF writes.
TEST(ViewPrintPreview, ThePreviewedPageIsThePdfPage)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    test::TestServices services;
    platform::ScriptedSpooler spooler; // no queue: the preview shows the page Print to PDF writes
    platform::QtPrinter printer(services.dialogs, spooler);
    app::Application program{{services.clock, services.dialogs, services.launcher, EnglishLocale(), services.files,
                              services.notifier, printer, services.clipboard},
                             {TESSARYN_SOURCE_DIR "/examples/sample.ivr"},
                             dir.filePath("Ivarel.Ini").toStdString()};
    program.Show();
    program.Session().SetShownDate(QDate(2026, 12, 24));
    for (ViewChoice choice : {ViewChoice::Week, ViewChoice::Month, ViewChoice::Year}) {
        program.Main().SelectView(static_cast<int>(choice));
        QApplication::processEvents();
        QMainWindow &window = choice == ViewChoice::Week    ? static_cast<QMainWindow &>(program.WeekView())
                              : choice == ViewChoice::Month ? static_cast<QMainWindow &>(program.MonthView())
                                                            : static_cast<QMainWindow &>(program.YearView());
        QImage previewed;
        services.dialogs.modalAnswers = {[&previewed] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (dialog != nullptr)
                previewed = Coarse(PreviewPage(*dialog, kFineWidth));
        }};
        window.findChild<QAction *>("printPreviewAction")->trigger();
        ASSERT_EQ(services.dialogs.modalRuns, std::vector<std::string>{"printPreviewDialog"});
        services.dialogs.modalRuns.clear();
        ASSERT_FALSE(previewed.isNull()) << "one page in the preview";

        const QString pdf = dir.filePath("page.pdf");
        services.dialogs.saveAnswers = {pdf.toStdString()};
        window.findChild<QAction *>("printPdfAction")->trigger();
        QProcess render;
        render.start("pdftoppm", {"-scale-to-x", QString::number(kFineWidth), "-scale-to-y", "-1", "-png", "-singlefile",
                                  pdf, dir.filePath("page")});
        ASSERT_TRUE(render.waitForFinished(30000));
        const QImage written = Coarse(QImage(dir.filePath("page.png")));
        ASSERT_EQ(written.size(), previewed.size());
        // Coarse pixels blur the window's text alike on both sides and leave under 1% unlike
        // along the edges; a page moved by a hundredth of its width leaves 6% to 15%.
        int unlike = 0;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x) {
                const QColor a = written.pixelColor(x, y), b = previewed.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90)
                    ++unlike;
            }
        EXPECT_LE(unlike, written.width() * written.height() * 3 / 100) << static_cast<int>(choice);
    }
}

} // namespace
} // namespace tessaryn::views
