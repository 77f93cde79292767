// tessaryn --print-pdf: a view of a diary written to a PDF file without a window on a screen,
// and the answers it gives when it cannot.

#include "app/print_command.h"
#include "tests/qt_warnings.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>

#include <sys/stat.h>

namespace tessaryn::app {
namespace {

TEST(PrintPdfCommand, WritesTheViewOrSaysWhyNot)
{
    QTemporaryDir dir;
    QFile notes(dir.filePath("notes.ivr"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a diary");
    notes.close();
    const std::string fifo = dir.filePath("pipe.ivr").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ivr"));
    const std::string sample = TESSARYN_SOURCE_DIR "/examples/sample.ivr";
    const struct {
        const char *name;
        std::string view, date, out, diary;
        int status;
        const char *said;
    } cases[] = {
        {"week", "week", "2026-12-24", dir.filePath("w.pdf").toStdString(), sample, 0, ""},
        {"month", "month", "2026-12-24", dir.filePath("m.pdf").toStdString(), sample, 0, ""},
        {"year", "year", "2026-12-24", dir.filePath("y.pdf").toStdString(), sample, 0, ""},
        {"a view there is not", "day", "2026-12-24", dir.filePath("d.pdf").toStdString(), sample, 2, "week, month or year"},
        {"no date", "week", "24.12.2026", dir.filePath("x.pdf").toStdString(), sample, 2, "is not a date"},
        {"a day February has not", "week", "2026-02-30", dir.filePath("x.pdf").toStdString(), sample, 2, "is not a date"},
        {"a short year", "week", "26-1-1", dir.filePath("x.pdf").toStdString(), sample, 2, "is not a date"},
        {"no diary", "week", "2026-12-24", dir.filePath("x.pdf").toStdString(), dir.filePath("none.ivr").toStdString(), 1, "no such file"},
        {"a pipe", "week", "2026-12-24", dir.filePath("x.pdf").toStdString(), fifo, 1, "pipe.ivr\" is not a regular file.\n"},
        {"a device", "week", "2026-12-24", dir.filePath("x.pdf").toStdString(), "/dev/zero", 1, "\"/dev/zero\" is not a regular file.\n"},
        {"a folder", "week", "2026-12-24", dir.filePath("x.pdf").toStdString(), dir.filePath("folder.ivr").toStdString(), 1, "folder.ivr\" is not a regular file.\n"},
        {"not a diary", "week", "2026-12-24", dir.filePath("x.pdf").toStdString(), dir.filePath("notes.ivr").toStdString(), 1, "cannot be opened"},
        {"a folder that is not there", "week", "2026-12-24", dir.filePath("no/x.pdf").toStdString(), sample, 1, "cannot be written"},
    };
    for (const auto &c : cases) {
        test::TestServices services;
        CommandLine line;
        line.PrintPdfView = c.view;
        line.PrintPdfDate = c.date;
        line.PrintPdfOut = c.out;
        line.Files = {c.diary};
        std::ostringstream err;
        const test::QtWarnings warnings;
        EXPECT_EQ(PrintPdfCommand(line, services.Services(), "", err), c.status) << c.name;
        // A page written tells the terminal nothing.
        if (c.status == 0) {
            EXPECT_EQ(warnings.Messages(), std::vector<std::string>{}) << c.name;
        }
        EXPECT_NE(err.str().find(c.said), std::string::npos) << c.name << ": " << err.str();
        EXPECT_EQ(QFile::exists(QString::fromStdString(c.out)), c.status == 0) << c.name;
        if (c.status == 0) {
            ASSERT_EQ(services.printer.titles.size(), 1u) << c.name;
            EXPECT_EQ(services.printer.titles[0].rfind("sample.ivr " + c.view + " ", 0), 0u) << services.printer.titles[0];
        }
    }
}

// The PDF form only looks: the configuration it is given is read and left as it was (its last
// alarm scan too, or the next start would miss the alarms in between), and one it names that is
// not there is not made.
TEST(PrintPdfCommand, WritesNoConfiguration)
{
    QTemporaryDir dir;
    const QByteArray ini = "[Alarms]\nLast scan=2026-12-01 10:00\n\n[Main menu]\nAlarm=1\n";
    QFile file(dir.filePath("Ivarel.Ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    for (const QString &path : {dir.filePath("Ivarel.Ini"), dir.filePath("missing.ini")}) {
        test::TestServices services;
        CommandLine line;
        line.PrintPdfView = "month";
        line.PrintPdfDate = "2026-12-24";
        line.PrintPdfOut = dir.filePath("m.pdf").toStdString();
        line.Files = {TESSARYN_SOURCE_DIR "/examples/sample.ivr"};
        std::ostringstream err;
        ASSERT_EQ(PrintPdfCommand(line, services.Services(), path.toStdString(), err), 0) << err.str();
        EXPECT_TRUE(services.dialogs.shown.empty()); // no missed alarms listed either
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ini);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.ini")));
}

} // namespace
} // namespace tessaryn::app
