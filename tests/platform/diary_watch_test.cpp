// The diary's watch on its file, driven by the changes other programs make: written in place,
// replaced by a rename, removed and made again. After each the watch still sees the next.

#include "platform/diary_watch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tessaryn::platform {
namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(DiaryWatch, SeesEveryChangeAfterAReplacementOrARemoval)
{
    QTemporaryDir dir;
    const QString diary = dir.filePath("diary.ivr");
    Write(diary, "first");
    DiaryWatch watch;
    watch.Watch(diary.toStdString());
    QSignalSpy changed(&watch, &DiaryWatch::changed);

    struct Step {
        const char *name;
        std::function<void()> change;
    };
    const QString other = dir.filePath(".diary.ivr.saving");
    const auto replace = [&](const QByteArray &bytes) {
        Write(other, bytes);
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(diary).constData()), 0);
    };
    const std::vector<Step> steps{
        {"written in place", [&] { Write(diary, "second"); }},
        {"replaced by a rename", [&] { replace("third"); }},
        {"written in place after the replacement", [&] { Write(diary, "fourth"); }},
        {"replaced again", [&] { replace("fifth"); }},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(diary)); }},
        {"made again", [&] { Write(diary, "sixth"); }},
        {"written in place after it came back", [&] { Write(diary, "seventh"); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        changed.clear();
        step.change();
        EXPECT_TRUE(changed.wait(5000));
        QTest::qWait(50); // a change can come as several reports: let them all arrive
    }

    watch.Stop();
    changed.clear();
    Write(diary, "stopped");
    EXPECT_FALSE(changed.wait(300));
}

} // namespace
} // namespace tessaryn::platform
