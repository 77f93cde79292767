// The system's printer on a real CUPS scheduler of the test's own: started in a temporary
// folder, listening on a socket there, with a raw queue that prints to nothing and keeps each
// job's document as it came; it is stopped when the test ends (and by the kernel, should the
// test die first).

#include "platform/dialogs.h"
#include "platform/print_spooler.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace tessaryn::platform {
namespace {

class CupsPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
        if (cupsd.isEmpty() || QStandardPaths::findExecutable("lpadmin").isEmpty())
            GTEST_SKIP() << "CUPS (cupsd, lpadmin) is not installed";
        ASSERT_TRUE(dir.isValid());
        socket = dir.filePath("sock");
        // A scheduler run by root hands jobs to the user lp, who must reach the folder.
        const bool root = geteuid() == 0;
        if (root)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeGroup | QFileDevice::ExeOther);
        for (const char *sub : {"spool/temp", "cache", "log"})
            QDir(dir.path()).mkpath(sub);
        Write("cupsd.conf", "Listen " + socket + "\nBrowsing Off\nLogLevel warn\nPreserveJobHistory Yes\n"
                            "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n</Limit>\n</Policy>\n");
        Write("cups-files.conf", "Printcap " + dir.filePath("printcap") + "\nUser " +
                                     (root ? QString("lp") : QString::fromLocal8Bit(getpwuid(geteuid())->pw_name)) +
                                     "\nServerRoot " + dir.path() + "\nStateDir " + dir.path() + "\nCacheDir " +
                                     dir.filePath("cache") + "\nRequestRoot " + dir.filePath("spool") + "\nTempDir " +
                                     dir.filePath("spool/temp") + "\nAccessLog " + dir.filePath("log/access_log") +
                                     "\nErrorLog " + dir.filePath("log/error_log") + "\nPageLog " +
                                     dir.filePath("log/page_log") + "\n");
        // The scheduler dies with the test, whatever ends it.
        scheduler.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        scheduler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        scheduler.start(cupsd, {"-f", "-c", dir.filePath("cupsd.conf"), "-s", dir.filePath("cups-files.conf")});
        scheduler.waitForStarted(10000);
        qputenv("CUPS_SERVER", socket.toUtf8());
        cupsSetServer(socket.toUtf8().constData());
        const QDeadlineTimer deadline(15000);
        while (!Up() && !deadline.hasExpired() && scheduler.state() == QProcess::Running)
            QThread::msleep(50);
        if (!Up())
            GTEST_SKIP() << "cupsd cannot start here: " << ReadLog().toStdString();
    }

    void TearDown() override { StopScheduler(); }

    void StopScheduler()
    {
        if (scheduler.state() == QProcess::NotRunning)
            return;
        scheduler.terminate();
        if (!scheduler.waitForFinished(10000))
            scheduler.kill();
        scheduler.waitForFinished(5000);
    }

    void Write(const char *name, const QString &text)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QString ReadLog() const
    {
        QFile log(dir.filePath("log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString("(no log)");
    }

    bool Up() const
    {
        http_t *http = httpConnect2(socket.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 1000, nullptr);
        if (http != nullptr)
            httpClose(http);
        return http != nullptr;
    }

    // The CUPS command-line tool `program` run on the test's scheduler; its output.
    QString Run(const QString &program, const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CUPS_SERVER", socket);
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        tool.waitForFinished(30000);
        EXPECT_EQ(tool.exitCode(), 0) << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // A raw queue that prints to nothing, and the system's default.
    void AddQueue()
    {
        Run("lpadmin", {"-p", "office", "-E", "-v", "file:///dev/null", "-m", "raw"});
        Run("lpadmin", {"-d", "office"});
    }

    // Waits until every job of the queue is done; false when one is still there after a while.
    bool JobsDone()
    {
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (Run("lpstat", {"-o", "office"}).trimmed().isEmpty())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir dir{"/tmp/cupstest-XXXXXX"}; // short: a socket's path has a small limit
    QString socket;
    QProcess scheduler;
    ScriptedDialogs dialogs;
    CupsSpooler spooler;
    const QImage picture = [] {
        QImage image(400, 260, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    }();
};

TEST_F(CupsPrinterTest, PageSetUpBeforeAnyQueuePrintsOnTheQueueAddedLater)
{
    QtPrinter printer(dialogs, spooler);
    dialogs.modalAnswers = {[] { qobject_cast<QDialog *>(QApplication::activeModalWidget())->accept(); }};
    printer.ShowSetupDialog();
    EXPECT_EQ(printer.PrintPicture(picture, "home.ivr week 2026-52").Failure,
              "there is no printer: no print queue is set up, or the print spooler is not running");

    AddQueue();
    const PrintResult result = printer.PrintPicture(picture, "home.ivr week 2026-52");
    ASSERT_EQ(result.Failure, std::nullopt);
    EXPECT_EQ(result.PausedQueue, "");
    ASSERT_TRUE(JobsDone()) << ReadLog().toStdString();
    EXPECT_TRUE(Run("lpstat", {"-W", "completed", "-o", "office"}).contains("office-1"));
    // The first job's document as the queue took it: the one landscape page.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdfinfo) are not installed";
    QProcess info;
    info.start("pdfinfo", {dir.filePath("spool/d00001-001")});
    info.waitForFinished(30000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(text);
    ASSERT_TRUE(size.hasMatch()) << text.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
}

TEST_F(CupsPrinterTest, APausedQueueHoldsThePageAndSaysSo)
{
    AddQueue();
    Run("cupsdisable", {"office"});
    QtPrinter printer(dialogs, spooler);
    const PrintResult result = printer.PrintPicture(picture, "home.ivr month 2026-12");
    EXPECT_EQ(result.Failure, std::nullopt);
    EXPECT_EQ(result.PausedQueue, "office");
    EXPECT_TRUE(Run("lpstat", {"-o", "office"}).contains("office-")); // held, not lost
    Run("cupsenable", {"office"});
    EXPECT_TRUE(JobsDone()) << ReadLog().toStdString();
}

// Qt's print engine sends the job and says nothing of the scheduler's answer: a refusal must
// still reach the user, whether the queue is asked first or the job itself is refused.
TEST_F(CupsPrinterTest, ARefusingQueueAndAStoppedSpoolerAreTold)
{
    AddQueue();
    QtPrinter printer(dialogs, spooler);
    Run("cupsreject", {"office"});
    EXPECT_EQ(printer.PrintPicture(picture, "home.ivr year 2026").Failure,
              "the printer \"office\" is not accepting jobs");
    QPrinter direct(QPrinterInfo::printerInfo("office"), QPrinter::HighResolution);
    ASSERT_EQ(direct.printerName(), "office");
    EXPECT_EQ(spooler.RunJob(direct, "office", [](QPainter &, QPrinter &) {}),
              "the print spooler did not take the job for \"office\" (Destination \"office\" is not accepting jobs)");
    Run("cupsaccept", {"office"});

    // The queue chosen in the print dialog, then the scheduler stopped.
    dialogs.modalAnswers = {[] { qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())->accept(); }};
    printer.ShowPrintDialog();
    StopScheduler();
    EXPECT_EQ(printer.PrintPicture(picture, "home.ivr year 2026").Failure,
              "the print spooler is not running, so the printer \"office\" cannot be reached");
}

} // namespace
} // namespace tessaryn::platform
