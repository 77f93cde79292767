// The recent diaries: the order of the list, one line a file however it is spelled, at most
// six, and their own section of the configuration file.

#include "app/recent_diaries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace tessaryn::app {
namespace {

using Paths = std::vector<std::string>;

class RecentDiariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
        for (const char *name : {"a.ivr", "b.ivr", "c.ivr", "d.ivr", "e.ivr", "f.ivr", "g.ivr"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(dir.filePath("a.ivr"), dir.filePath("link.ivr")));
    }
    std::string P(const char *name) const { return dir.filePath(name).toStdString(); }

    void WriteIni(const char *text) const
    {
        QFile file(dir.filePath("Ivarel.Ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    std::string ReadIni() const
    {
        QFile file(dir.filePath("Ivarel.Ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir;
};

TEST_F(RecentDiariesTest, TheLatestOnTopOnceAndAtMostSix)
{
    struct Row {
        const char *name;
        Paths list;
        std::string opened;
        Paths expected;
    };
    const Paths six{P("a.ivr"), P("b.ivr"), P("c.ivr"), P("d.ivr"), P("e.ivr"), P("f.ivr")};
    const Row rows[] = {
        {"the first one", {}, P("a.ivr"), {P("a.ivr")}},
        {"a new one goes on top", {P("a.ivr")}, P("b.ivr"), {P("b.ivr"), P("a.ivr")}},
        {"one listed moves to the top", {P("a.ivr"), P("b.ivr"), P("c.ivr")}, P("c.ivr"),
         {P("c.ivr"), P("a.ivr"), P("b.ivr")}},
        {"another spelling of a listed file replaces it", {P("a.ivr"), P("sub/../b.ivr")}, P("b.ivr"),
         {P("b.ivr"), P("a.ivr")}},
        {"a link to a listed file replaces it", {P("b.ivr"), P("a.ivr")}, P("link.ivr"), {P("link.ivr"), P("b.ivr")}},
        {"a spelling with \"..\" is listed clean", {P("a.ivr")}, P("sub/../c.ivr"), {P("c.ivr"), P("a.ivr")}},
        {"a seventh pushes the oldest out", six, P("g.ivr"),
         {P("g.ivr"), P("a.ivr"), P("b.ivr"), P("c.ivr"), P("d.ivr"), P("e.ivr")}},
        {"the oldest of six back on top", six, P("f.ivr"),
         {P("f.ivr"), P("a.ivr"), P("b.ivr"), P("c.ivr"), P("d.ivr"), P("e.ivr")}},
        {"a file not there yet is listed too", {P("a.ivr")}, P("new.ivr"), {P("new.ivr"), P("a.ivr")}},
        {"no name changes nothing", {P("a.ivr")}, "", {P("a.ivr")}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WithRecentOnTop(row.list, row.opened), row.expected) << row.name;

    // A name relative to the folder the program started in is listed as the file it names.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(WithRecentOnTop({}, "c.ivr"), Paths{P("c.ivr")});
    QDir::setCurrent(before);

    EXPECT_EQ(WithoutRecent({P("a.ivr"), P("b.ivr"), P("c.ivr")}, P("sub/../b.ivr")), (Paths{P("a.ivr"), P("c.ivr")}));
    EXPECT_EQ(WithoutRecent({P("a.ivr")}, P("gone.ivr")), Paths{P("a.ivr")});
}

TEST_F(RecentDiariesTest, KeptInASectionOfTheirOwn)
{
    const std::string kept = "[Paths]\nIvr Directory=/home/me\n\n"
                             "[Recent]\nFile1=/x/one.ivr\nFile2=\nFile3=/x/three.ivr\nFile4=/x/one.ivr\nFile7=/x/seven.ivr\n\n"
                             "[Main menu]\nAlarm=1\n";
    WriteIni(kept.c_str());
    {
        const platform::IniFile ini(P("Ivarel.Ini"));
        // A gap and a repeat are passed over; a seventh key is not one of the list's.
        EXPECT_EQ(ReadRecentDiaries(ini), (Paths{"/x/one.ivr", "/x/three.ivr"}));
    }
    {
        platform::IniFile ini(P("Ivarel.Ini"));
        WriteRecentDiaries(ini, {"/y/new.ivr", "/x/one.ivr"});
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_EQ(ReadIni(), "[Paths]\nIvr Directory=/home/me\n\n"
                         "[Recent]\nFile1=/y/new.ivr\nFile2=/x/one.ivr\nFile7=/x/seven.ivr\n\n"
                         "[Main menu]\nAlarm=1\n");

    // More than six: the first six are written, and read back in their order.
    const Paths eight{"/1.ivr", "/2.ivr", "/3.ivr", "/4.ivr", "/5.ivr", "/6.ivr", "/7.ivr", "/8.ivr"};
    {
        platform::IniFile ini(P("Ivarel.Ini"));
        WriteRecentDiaries(ini, eight);
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_EQ(ReadRecentDiaries(platform::IniFile(P("Ivarel.Ini"))), Paths(eight.begin(), eight.begin() + 6));

    // An empty list leaves the section with no diary in it.
    {
        platform::IniFile ini(P("Ivarel.Ini"));
        WriteRecentDiaries(ini, {});
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_TRUE(ReadRecentDiaries(platform::IniFile(P("Ivarel.Ini"))).empty());
    EXPECT_EQ(platform::IniFile(P("Ivarel.Ini")).ReadString("Main menu", "Alarm", ""), "1");
}

} // namespace
} // namespace tessaryn::app
