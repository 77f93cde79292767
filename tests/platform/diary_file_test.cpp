// Reading and writing the diary file on disk.

#include "data/diary_writer.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaryn::platform {
namespace {

std::vector<DiaryEntry> OneEntry(const std::string &text)
{
    DiaryEntry e;
    e.ItemType = kUntimed;
    e.ItemDate = 10000;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0x1B;
    e.ItemText = text;
    return {e, DiaryEntry{}};
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DiaryFile, ReadOutcomesAreDistinct)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("good.ivr");
    ASSERT_TRUE(SaveStore(good.toStdString(), OneEntry("Hi")).Ok);
    QFile text(dir.filePath("notes.ivr"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Dear diary, today nothing happened.");
    text.close();
    QFile cut(dir.filePath("cut.ivr"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("IvarelFileType*");
    cut.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ivr"));

    struct Case {
        QString path;
        LoadStatus status;
    } cases[] = {
        {good, LoadStatus::Ok},
        {dir.filePath("missing.ivr"), LoadStatus::Missing},
        {dir.filePath("folder.ivr"), LoadStatus::Unreadable},
        {dir.filePath("notes.ivr"), LoadStatus::WrongMagic},
        {dir.filePath("cut.ivr"), LoadStatus::Damaged},
    };
    for (const Case &c : cases) {
        const LoadOutcome outcome = LoadDiaryFile(c.path.toStdString());
        EXPECT_EQ(outcome.Status, c.status) << c.path.toStdString();
        if (c.status == LoadStatus::Unreadable) {
            EXPECT_FALSE(outcome.ErrorText.empty());
        }
    }
    EXPECT_EQ(LoadDiaryFile(good.toStdString()).Diary.Entries[0].ItemText, "Hi");
}

TEST(DiaryFile, SaveReplacesTheFileOrLeavesItWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("diary.ivr");
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("first")).Ok);
    const QByteArray first = ReadAll(path);

    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("second")).Ok);
    const BuildResult expected = BuildDiaryImage(OneEntry("second"));
    EXPECT_EQ(ReadAll(path), QByteArray(reinterpret_cast<const char *>(expected.Bytes.data()),
                                        static_cast<qsizetype>(expected.Bytes.size())));

    // A record too long for the layout: refused with the entry's name, the file untouched.
    std::vector<DiaryEntry> tooLong = OneEntry("Long memo");
    tooLong[0].ItemFlags &= ~0x10;
    tooLong[0].MemoText.assign(5000, 'x');
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("first")).Ok);
    const SaveOutcome refused = SaveStore(path.toStdString(), tooLong);
    EXPECT_FALSE(refused.Ok);
    EXPECT_NE(refused.ErrorText.find("Long memo"), std::string::npos);
    EXPECT_EQ(ReadAll(path), first);

    // A folder that does not exist: the reason is given and nothing is left behind.
    const SaveOutcome failed = SaveStore(dir.filePath("no/such/folder/d.ivr").toStdString(), OneEntry("x"));
    EXPECT_FALSE(failed.Ok);
    EXPECT_FALSE(failed.ErrorText.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"diary.ivr"});
}

} // namespace
} // namespace tessaryn::platform
