// The INI file as the configuration uses it: private-profile syntax, read and written in place.

#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn::platform {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string PathOf(const char *name) const { return dir_.filePath(name).toStdString(); }

    std::string Write(const char *name, const std::string &text) const
    {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return PathOf(name);
    }

    static std::string Read(const std::string &path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }

private:
    QTemporaryDir dir_;
};

TEST_F(IniFileTest, WrittenValuesReadBackAfterSave)
{
    const std::string path = PathOf("Ivarel.Ini");
    {
        IniFile ini(path);
        ini.WriteString("Paths", "Ivr Directory", "/home/zo\xC3\xAB/Tageb\xC3\xBC" "cher");
        ini.WriteString("Paths", "Data FileName", "");
        ini.WriteInteger("Main Window", "top", -32);
        ini.WriteInteger("Main Window", "left", 2147483647);
        ini.WriteBool("Main menu", "ToolBar", false);
        ini.WriteBool("Main menu", "Alarm", true);
        ASSERT_TRUE(ini.Save());
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Paths", "Ivr Directory", "-"), "/home/zo\xC3\xAB/Tageb\xC3\xBC" "cher");
    EXPECT_EQ(ini.ReadString("Paths", "Data FileName", "-"), ""); // present but empty is not missing
    EXPECT_EQ(ini.ReadInteger("Main Window", "top", 0), -32);
    EXPECT_EQ(ini.ReadInteger("Main Window", "left", 0), 2147483647);
    EXPECT_FALSE(ini.ReadBool("Main menu", "ToolBar", true));
    EXPECT_TRUE(ini.ReadBool("Main menu", "Alarm", false));
}

TEST_F(IniFileTest, FileIsPlainPrivateProfileText)
{
    const std::string path = PathOf("Ivarel.Ini");
    IniFile ini(path);
    ini.WriteString("Paths", "link filename", "C:\\");
    ini.WriteString("Paths", "Ivr Directory", "C:\\My Diaries\\2026 \"old\"");
    ini.WriteBool("Main menu", "Large Fonts Month", true);
    ini.WriteInteger("Week Window", "width", 640);
    ASSERT_TRUE(ini.Save());
    // No byte-order mark, no spaces around "=", no quotes or escapes, booleans as 1 and 0, one
    // empty line between sections.
    EXPECT_EQ(Read(path), "[Paths]\n"
                          "link filename=C:\\\n"
                          "Ivr Directory=C:\\My Diaries\\2026 \"old\"\n"
                          "\n"
                          "[Main menu]\n"
                          "Large Fonts Month=1\n"
                          "\n"
                          "[Week Window]\n"
                          "width=640\n");
}

TEST_F(IniFileTest, HandWrittenFileReadsWithoutRegardToCase)
{
    // Windows line ends, blanks around "=", a key given twice (the first counts) and a path in
    // the ANSI code page, as an older Windows program leaves it.
    const IniFile ini(Write("Ivarel.Ini", "[PATHS]\r\n"
                                          "LINK FILENAME = D:\\Programs\\link.exe\r\n"
                                          "ivr directory=C:\\T\xE4gliches\r\n"
                                          "[main Menu]\r\n"
                                          "alarm=0\r\n"
                                          "ALARM=1\r\n"));
    EXPECT_EQ(ini.ReadString("Paths", "link filename", "C:\\"), "D:\\Programs\\link.exe");
    EXPECT_EQ(ini.ReadString("Paths", "Ivr Directory", ""), "C:\\T\xC3\xA4gliches");
    EXPECT_FALSE(ini.ReadBool("Main menu", "Alarm", true));
    EXPECT_EQ(ini.ReadString("Paths", "Data FileName", "C:\\"), "C:\\");
    EXPECT_EQ(ini.ReadInteger("Day Window", "top", 17), 17);
}

TEST_F(IniFileTest, SaveKeepsWhatItDidNotWrite)
{
    const std::string path = Write("Ivarel.Ini", "; written by hand\n"
                                                 "[Main Window]\n"
                                                 "TOP=10\n"
                                                 "colour=blue\n"
                                                 "\n"
                                                 "[Printer]\n"
                                                 "; the office one\n"
                                                 "name=Laser 2\n");
    IniFile ini(path);
    ini.WriteInteger("main window", "top", 250);
    ini.WriteInteger("Main Window", "Top", 260); // the same key again: still one line
    ini.WriteInteger("Main Window", "left", 40);
    ASSERT_TRUE(ini.Save());
    // The existing line keeps its place and its spelling; a new key goes to the end of its section;
    // the comments stay where they were.
    EXPECT_EQ(Read(path), "; written by hand\n"
                          "\n"
                          "[Main Window]\n"
                          "TOP=260\n"
                          "colour=blue\n"
                          "left=40\n"
                          "\n"
                          "[Printer]\n"
                          "; the office one\n"
                          "name=Laser 2\n");
}

TEST_F(IniFileTest, SaveKeepsTheLineEndsTheFileWasReadWith)
{
    const struct {
        const char *name;
        std::string end;
    } cases[] = {{"Windows line ends", "\r\n"}, {"Unix line ends", "\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string &n = c.end;
        const std::string path = Write("Ivarel.Ini", "; kept" + n + n + "[Paths]" + n + "link filename=C:\\" + n +
                                                         n + n + "[Printer]" + n + "; the office one" + n +
                                                         "name=Laser 2" + n);
        IniFile ini(path);
        ini.WriteString("Paths", "link filename", "C:\\Programs\\link.exe");
        ini.WriteInteger("Main Window", "top", 7);
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(Read(path), "; kept" + n + n + "[Paths]" + n + "link filename=C:\\Programs\\link.exe" + n + n +
                                  "[Printer]" + n + "; the office one" + n + "name=Laser 2" + n + n +
                                  "[Main Window]" + n + "top=7" + n);
    }
}

TEST_F(IniFileTest, ValueThatIsNotANumberReadsAsTheDefault)
{
    const IniFile ini(Write("Ivarel.Ini", "[N]\n"
                                          "plain=12\n"
                                          "negative=-7\n"
                                          "plus=+3\n"
                                          "blanks=  42  \n"
                                          "zero=0\n"
                                          "empty=\n"
                                          "trailing=12abc\n"
                                          "word=yes\n"
                                          "two signs=+-5\n"
                                          "sign only=-\n"
                                          "fraction=1.5\n"
                                          "hex=0x10\n"
                                          "too big=2147483648\n"
                                          "inner blank=1 2\n"));
    struct Case {
        const char *key;
        int integer; // read with the default 77
        bool boolean; // read with the default true
    } cases[] = {
        {"plain", 12, true},     {"negative", -7, true}, {"plus", 3, true},      {"blanks", 42, true},
        {"zero", 0, false},      {"empty", 77, true},    {"trailing", 77, true}, {"word", 77, true},
        {"two signs", 77, true}, {"sign only", 77, true}, {"fraction", 77, true}, {"hex", 77, true},
        {"too big", 77, true},   {"inner blank", 77, true}, {"missing", 77, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini.ReadInteger("N", c.key, 77), c.integer) << c.key;
        EXPECT_EQ(ini.ReadBool("N", c.key, true), c.boolean) << c.key;
    }
    EXPECT_FALSE(ini.ReadBool("N", "word", false));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndSaveReportsFailure)
{
    const std::string path = PathOf("Ivarel.Ini");
    IniFile fresh(path);
    EXPECT_EQ(fresh.ReadString("Paths", "link filename", "C:\\"), "C:\\");
    EXPECT_TRUE(fresh.ReadBool("Main menu", "ToolBar", true));
    fresh.WriteInteger("Main Window", "top", 5);
    EXPECT_TRUE(fresh.Save());
    EXPECT_EQ(Read(path), "[Main Window]\ntop=5\n");

    IniFile nowhere(PathOf("no such folder/Ivarel.Ini"));
    nowhere.WriteInteger("Main Window", "top", 5);
    EXPECT_FALSE(nowhere.Save());
}

// Only a missing or empty file or one of configuration text is written: a file named by
// mistake (a program, someone's document) is left exactly as it was.
TEST_F(IniFileTest, OnlyConfigurationTextIsWrittenOver)
{
    struct Row {
        const char *name;
        std::string text;
        bool written;
    };
    const Row rows[] = {
        {"empty", "", true},
        {"sections, keys, comments and blank lines", "; mine\r\n[Paths]\r\n  link filename = x\r\n\r\n# end\r\n", true},
        {"a key before any section", "top=1\n", true},
        {"a program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10) + std::string(2000, '\x90'), false},
        {"someone's letter", "Dear Anna,\nthe garden looks lovely.\n", false},
        {"a document with a NUL", std::string("[A]\nx=1\n\0\0", 10), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Write("named.ini", row.text);
        IniFile ini(path);
        EXPECT_EQ(ini.Refusal().empty(), row.written) << ini.Refusal();
        ini.WriteInteger("Main Window", "top", 5);
        EXPECT_EQ(ini.Save(), row.written);
        if (row.written)
            EXPECT_EQ(IniFile(path).ReadInteger("Main Window", "top", 0), 5);
        else
            EXPECT_EQ(Read(path), row.text);
    }
    EXPECT_EQ(IniFile(PathOf("named.ini")).Refusal(), "\"" + PathOf("named.ini") + "\" is not a configuration file");
}

// Only a regular file of a configuration's size is read: a folder, a pipe, a device or a huge
// file is refused at once, without blocking or filling the memory, and left as it is.
TEST_F(IniFileTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathOf("folder.ini"))));
    ASSERT_EQ(::mkfifo(PathOf("pipe.ini").c_str(), 0600), 0);
    QFile huge(QString::fromStdString(PathOf("huge.ini"))); // sparse: no disk is used for it
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kMaxConfigurationFileSize + 1));
    huge.close();
    struct Row {
        std::string path;
        std::string refusal;
    };
    const Row rows[] = {
        {PathOf("folder.ini"), "\"" + PathOf("folder.ini") + "\" is not a regular file"},
        {PathOf("pipe.ini"), "\"" + PathOf("pipe.ini") + "\" is not a regular file"},
        {"/dev/zero", "\"/dev/zero\" is not a regular file"},
        {PathOf("huge.ini"), "\"" + PathOf("huge.ini") + "\" is larger than a configuration file can be (1 MiB)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        std::future<std::string> read = std::async(std::launch::async, [&] {
            IniFile ini(row.path);
            ini.WriteInteger("Main Window", "top", 5);
            return ini.Save() ? std::string("saved") : ini.Refusal();
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read blocked";
            ::close(::open(row.path.c_str(), O_WRONLY | O_NONBLOCK)); // a writer lets a pipe's reader go
        }
        EXPECT_EQ(read.get(), row.refusal);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(PathOf("folder.ini"))).isDir());
    EXPECT_EQ(QFileInfo(QString::fromStdString(PathOf("huge.ini"))).size(), kMaxConfigurationFileSize + 1);
    struct stat pipe {};
    ASSERT_EQ(::stat(PathOf("pipe.ini").c_str(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
}

// A key taken out goes with every line of it, whatever its spelling; its section and the
// rest of the file stay.
TEST_F(IniFileTest, RemovedKeyLeavesTheRestAsItWas)
{
    const std::string path = Write("Ivarel.Ini", "[Recent]\n"
                                                 "File1=/a.ivr\n"
                                                 "FILE2=/b.ivr\n"
                                                 "file2=/b again.ivr\n"
                                                 "\n"
                                                 "[Paths]\n"
                                                 "File2=kept\n");
    IniFile ini(path);
    ini.RemoveKey("recent", "File2");
    ini.RemoveKey("Recent", "File6"); // not there: nothing happens
    ini.RemoveKey("Nowhere", "File1");
    EXPECT_EQ(ini.ReadString("Recent", "File2", "gone"), "gone");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Read(path), "[Recent]\n"
                          "File1=/a.ivr\n"
                          "\n"
                          "[Paths]\n"
                          "File2=kept\n");
    ini.RemoveKey("Recent", "File1");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Read(path), "[Recent]\n"
                          "\n"
                          "[Paths]\n"
                          "File2=kept\n");
}

} // namespace
} // namespace tessaryn::platform
