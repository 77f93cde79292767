// The printer service: the fit of a picture to a page, the capture of a window's client area,
// a real PDF page, looked at with the poppler tools, and the system's printer as the spooler
// answers it.

#include "platform/dialogs.h"
#include "platform/print_spooler.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tessaryn::platform {
namespace {

TEST(FitToPage, FillsOneSideAndKeepsTheProportions)
{
    const struct {
        const char *name;
        QSize picture, page, drawn;
    } cases[] = {
        {"wide picture, landscape page: the whole width", {784, 300}, {1100, 800}, {1100, 420}},
        {"tall picture, landscape page: the whole height", {650, 720}, {1100, 800}, {722, 800}},
        {"wide picture, portrait page: the whole width", {784, 510}, {800, 1100}, {800, 520}},
        {"tall picture, portrait page: the whole height", {300, 720}, {800, 1100}, {458, 1100}},
        {"the page's own proportions: the whole page", {400, 300}, {800, 600}, {800, 600}},
        {"multiplied before it is divided", {3, 7}, {100, 10}, {4, 10}},
        {"no picture: nothing drawn", {0, 510}, {1100, 800}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitToPage(c.picture, c.page), c.drawn) << c.name;
}

TEST(CaptureClientArea, TakesTheCentralWidgetAtTheScaleAsked)
{
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    auto *client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 128));
    client->setPalette(palette);
    window.setCentralWidget(client);
    window.resize(300, 200);
    window.show();
    const QImage image = CaptureClientArea(window, 2);
    EXPECT_EQ(image.deviceIndependentSize().toSize(), client->size()); // the menu bar is not in it
    EXPECT_EQ(image.size(), client->size() * 2);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 128, 128));
}

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PdfPage, OneLandscapePageWithThePictureInItsProportions)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) are not installed";
    QTemporaryDir dir;
    // A picture of a year window's proportions: blue, with a red block in its top-left corner.
    QImage picture(784, 510, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            picture.setPixelColor(x, y, QColor(255, 0, 0));
    RecordingPrinter printer;
    const QString pdf = dir.filePath("year.pdf");
    ASSERT_EQ(printer.PrintPictureToPdf(picture, pdf.toStdString(), "home.ivr 2026"), std::nullopt);

    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+home.ivr 2026\\n"))) << info.toStdString();
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()); // landscape

    RunTool("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, dir.filePath("page")});
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // Where the picture landed: the box of its blue and red pixels.
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if ((c.blue() > 200 && c.red() < 60) || (c.red() > 200 && c.blue() < 60 && c.green() < 60))
                drawn |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 784.0 / 510.0, 0.03);
    EXPECT_GT(drawn.width(), page.width() * 8 / 10); // scaled up to the page, not left small
    // Its top-left corner is the red block, where the page's printable area begins.
    const QColor corner = page.pixelColor(drawn.left() + 2, drawn.top() + 2);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.blue(), 60);
}

// The printer set up before there was any queue follows the queue added afterwards, and takes
// the page it was set up with along.
TEST(QtPrinter, PageSetUpBeforeAnyQueuePrintsOnTheQueueAddedLater)
{
    ScriptedDialogs dialogs;
    ScriptedSpooler spooler;
    QtPrinter printer(dialogs, spooler);
    dialogs.modalAnswers = {[] {
        auto *setup = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        setup->printer()->setPageOrientation(QPageLayout::Portrait); // as chosen in the dialog
        setup->accept();
    }};
    printer.ShowSetupDialog();
    ASSERT_EQ(dialogs.modalRuns, std::vector<std::string>{"printSetupDialog"});
    const QImage picture(40, 30, QImage::Format_RGB32);
    EXPECT_TRUE(printer.PrintPicture(picture, "home.ivr week 2026-52").Failure); // still no printer

    spooler.defaultQueue = "office";
    spooler.states["office"] = QueueState::Ready;
    const PrintResult result = printer.PrintPicture(picture, "home.ivr week 2026-52");
    EXPECT_EQ(result.Failure, std::nullopt);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].Queue, "office");
    EXPECT_EQ(spooler.jobs[0].Title, "home.ivr week 2026-52");
    EXPECT_EQ(spooler.jobs[0].Layout.orientation(), QPageLayout::Portrait);
}

// A page the system does not take is never reported as printed; a paused queue takes it and
// holds it, and says so.
TEST(QtPrinter, SaysWhatTheSpoolerDidWithThePage)
{
    const struct {
        const char *name;
        QueueState state;
        std::optional<std::string> refusal;
        std::optional<std::string> failure;
        const char *pausedQueue;
    } cases[] = {
        {"a queue that takes jobs", QueueState::Ready, {}, {}, ""},
        {"a queue the spooler says nothing of", QueueState::Unknown, {}, {}, ""},
        {"a paused queue holds the page", QueueState::Paused, {}, {}, "office"},
        {"a queue that refuses jobs", QueueState::NotAccepting, {},
         "the printer \"office\" is not accepting jobs", ""},
        {"the spooler stopped", QueueState::NoSpooler, {},
         "the print spooler is not running, so the printer \"office\" cannot be reached", ""},
        {"the spooler refused the job itself", QueueState::Ready, "the print spooler did not take the job",
         "the print spooler did not take the job", ""},
    };
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        ScriptedSpooler spooler;
        spooler.defaultQueue = "office";
        spooler.states["office"] = c.state;
        spooler.refusal = c.refusal;
        QtPrinter printer(dialogs, spooler);
        const PrintResult result = printer.PrintPicture(QImage(40, 30, QImage::Format_RGB32), "home.ivr year 2026");
        EXPECT_EQ(result.Failure, c.failure) << c.name;
        EXPECT_EQ(result.PausedQueue, c.pausedQueue) << c.name;
        EXPECT_EQ(spooler.jobs.size(), c.failure ? 0u : 1u) << c.name;
    }
}

} // namespace
} // namespace tessaryn::platform
