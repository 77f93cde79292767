// The system clock and the starting of programs, against the real system.

#include "platform/clock.h"
#include "platform/program_launcher.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace tessaryn::platform {
namespace {

TEST(SystemClock, NowIsTodayInRange)
{
    const Moment now = SystemClock().Now();
    const auto utcDay = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const long long today = utcDay.time_since_epoch().count();
    // The clock gives local time, which may be a day either side of UTC, pinned to the days a
    // day number holds (1970 to 2149).
    auto held = [](long long day) { return std::clamp<long long>(day, 0, 0xFFFF); };
    EXPECT_GE(now.Day, held(today - 1));
    EXPECT_LE(now.Day, held(today + 1));
    EXPECT_GE(now.Minutes, 0);
    EXPECT_LT(now.Minutes, 1440);
    EXPECT_GE(now.Seconds, 0);
    EXPECT_LT(now.Seconds, 60);
}

TEST(QtProgramLauncher, StartsOnlyWhatCanRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a program\n");
    text.close();

    struct Case {
        std::string program;
        std::string workingDirectory;
        bool started;
    } cases[] = {
        {"/usr/bin/true", dir.path().toStdString(), true},
        {dir.filePath("missing-program").toStdString(), dir.path().toStdString(), false},
        {dir.filePath("notes.txt").toStdString(), dir.path().toStdString(), false},
        {"", dir.path().toStdString(), false},
        // A name with a blank is one program, not a command with an argument.
        {"/usr/bin/true --version", dir.path().toStdString(), false},
    };
    QtProgramLauncher launcher;
    for (const Case &c : cases)
        EXPECT_EQ(launcher.Start(c.program, c.workingDirectory), c.started) << c.program;
}

TEST(QtProgramLauncher, ProgramRunsInTheGivenFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
    const QString script = dir.filePath("where.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\npwd > here.tmp && mv here.tmp here\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));

    const QString work = dir.filePath("work");
    ASSERT_TRUE(QtProgramLauncher().Start(script.toStdString(), work.toStdString()));
    // Nothing waits for a started program, so the test does.
    QFile here(work + "/here");
    const QDeadlineTimer deadline(10000);
    while (!here.exists() && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(here.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromUtf8(here.readAll().trimmed())).canonicalPath(), QDir(work).canonicalPath());
}

} // namespace
} // namespace tessaryn::platform
