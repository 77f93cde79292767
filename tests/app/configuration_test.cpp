// The configuration file: defaults for missing and bad values, the order a new file is written
// in, other sections kept, where the file lives, and the --ini option.

#include "app/configuration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace tessaryn::app {

void PrintTo(const WindowBounds &b, std::ostream *os)
{
    *os << "{" << b.Top << "," << b.Left << "," << b.Width << "," << b.Height << "}";
}

void PrintTo(const ConfigurationValues &v, std::ostream *os)
{
    *os << "{link \"" << v.LinkProgram << "\", dir \"" << v.DiaryDirectory << "\", data \"" << v.DataProgram
        << "\", main " << v.MainTop << "," << v.MainLeft << ", toolbar " << v.ToolBar << ", alarm " << v.Alarm
        << ", large " << v.LargeFontsMonth << ", week ";
    PrintTo(v.Week, os);
    *os << ", day ";
    PrintTo(v.Day, os);
    *os << ", month ";
    PrintTo(v.Month, os);
    *os << ", year ";
    PrintTo(v.Year, os);
    *os << "}";
}

namespace {

// Values unlike every default, so a value taken from the wrong place shows.
ConfigurationValues Current()
{
    ConfigurationValues current;
    current.LinkProgram = "/opt/link/current";
    current.DiaryDirectory = "/home/current";
    current.DataProgram = "/opt/data/current";
    current.MainTop = 11;
    current.MainLeft = 12;
    current.ToolBar = true;
    current.Alarm = true;
    current.LargeFontsMonth = false;
    current.Week = {21, 22, 23, 24};
    current.Day = {31, 32, 33, 34};
    current.Month = {41, 42, 43, 44};
    current.Year = {51, 52, 53, 54};
    return current;
}

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string Path() const { return dir.filePath("Ivarel.Ini").toStdString(); }

    void WriteFile(const char *text)
    {
        QFile file(dir.filePath("Ivarel.Ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The file's lines without the blank ones between sections.
    QStringList Lines() const
    {
        QFile file(dir.filePath("Ivarel.Ini"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QRegularExpression("\r?\n")))
            if (!line.trimmed().isEmpty())
                lines << line;
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(ConfigurationTest, MissingFileReadsAsDefaults)
{
    const platform::IniFile ini(Path());
    ConfigurationValues expected = Current();
    expected.LinkProgram = "C:\\";
    expected.DiaryDirectory = "/start/here";
    expected.DataProgram = "C:\\";
    EXPECT_EQ(ReadConfiguration(ini, Current(), "/start/here"), expected);
}

TEST_F(ConfigurationTest, ReadsEveryKey)
{
    WriteFile("[Paths]\r\n"
              "link filename=C:\\Programs\\link.exe\r\n"
              "Ivr Directory=D:\\Diaries\\\r\n"
              "Data FileName=C:\\Programs\\data.exe\r\n"
              "[Main Window]\r\ntop=-5\r\nleft=300\r\n"
              "[Main menu]\r\nToolBar=0\r\nAlarm=0\r\nLarge Fonts Month=1\r\n"
              "[Week Window]\r\ntop=1\r\nleft=2\r\nwidth=3\r\nheight=4\r\n"
              "[Day Window]\r\ntop=5\r\nleft=6\r\nwidth=7\r\nheight=8\r\n"
              "[Month Window]\r\ntop=9\r\nleft=10\r\nwidth=11\r\nheight=12\r\n"
              "[Year Window]\r\ntop=13\r\nleft=14\r\nwidth=15\r\nheight=16\r\n");
    const platform::IniFile ini(Path());
    ConfigurationValues expected;
    expected.LinkProgram = "C:\\Programs\\link.exe";
    expected.DiaryDirectory = "D:\\Diaries\\";
    expected.DataProgram = "C:\\Programs\\data.exe";
    expected.MainTop = -5;
    expected.MainLeft = 300;
    expected.ToolBar = false;
    expected.Alarm = false;
    expected.LargeFontsMonth = true;
    expected.Week = {1, 2, 3, 4};
    expected.Day = {5, 6, 7, 8};
    expected.Month = {9, 10, 11, 12};
    expected.Year = {13, 14, 15, 16};
    EXPECT_EQ(ReadConfiguration(ini, Current(), "/start/here"), expected);
}

TEST_F(ConfigurationTest, ValueThatIsNotANumberFallsBackToTheCurrentOne)
{
    WriteFile("[Main Window]\ntop=abc\nleft=\n"
              "[Main menu]\nToolBar=yes\nAlarm=0\n"
              "[Day Window]\ntop=12px\nleft=7\n");
    const platform::IniFile ini(Path());
    const ConfigurationValues read = ReadConfiguration(ini, Current(), "/start/here");
    EXPECT_EQ(read.MainTop, 11);
    EXPECT_EQ(read.MainLeft, 12);
    EXPECT_TRUE(read.ToolBar);
    EXPECT_FALSE(read.Alarm);
    EXPECT_EQ(read.Day, (WindowBounds{31, 7, 33, 34}));
}

TEST_F(ConfigurationTest, NumbersOutOfRangeAreHeldToIt)
{
    WriteFile("[Main Window]\ntop=-2147483648\nleft=2147483647\n"
              "[Week Window]\ntop=-16385\nleft=16385\nwidth=-1\nheight=99999\n"
              "[Day Window]\ntop=-500\nleft=32767\nwidth=16384\nheight=0\n"
              "[Month Window]\ntop=99999999999\n");
    const platform::IniFile ini(Path());
    const ConfigurationValues read = ReadConfiguration(ini, Current(), "/start/here");
    EXPECT_EQ(read.MainTop, -kMaxCoordinate);
    EXPECT_EQ(read.MainLeft, kMaxCoordinate);
    EXPECT_EQ(read.Week, (WindowBounds{-kMaxCoordinate, kMaxCoordinate, 0, kMaxCoordinate}));
    EXPECT_EQ(read.Day, (WindowBounds{-500, kMaxCoordinate, kMaxCoordinate, 0}));
    EXPECT_EQ(read.Month.Top, 41); // too large for a number at all: the current value
}

TEST_F(ConfigurationTest, NewFileListsSectionsAndKeysInOrder)
{
    platform::IniFile ini(Path());
    ASSERT_TRUE(WriteConfiguration(ini, Current()));
    const QStringList expected{
        "[Paths]", "link filename=/opt/link/current", "Ivr Directory=/home/current",
        "Data FileName=/opt/data/current",
        "[Main Window]", "top=11", "left=12",
        "[Main menu]", "ToolBar=1", "Alarm=1", "Large Fonts Month=0",
        "[Week Window]", "top=21", "left=22", "width=23", "height=24",
        "[Day Window]", "top=31", "left=32", "width=33", "height=34",
        "[Month Window]", "top=41", "left=42", "width=43", "height=44",
        "[Year Window]", "top=51", "left=52", "width=53", "height=54",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ConfigurationTest, WritingKeepsOtherSectionsAndReadsBackTheSame)
{
    WriteFile("[Printer]\nmargin=5\n"
              "[Paths]\nlink filename=C:\\old.exe\nnote=kept\n"
              "[Main menu]\nAlarm=1\n");
    ConfigurationValues values = Current();
    values.LinkProgram = "/opt/Link Program/link.exe";
    values.Alarm = false;
    {
        platform::IniFile ini(Path());
        ASSERT_TRUE(WriteConfiguration(ini, values));
    }
    const platform::IniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("Printer", "margin", 0), 5);
    EXPECT_EQ(ini.ReadString("Paths", "note", ""), "kept");
    EXPECT_EQ(ReadConfiguration(ini, ConfigurationValues{}, "/elsewhere"), values);
    // The sections already there stay where they were.
    const QStringList lines = Lines();
    EXPECT_EQ(lines.indexOf("[Printer]"), 0);
    EXPECT_LT(lines.indexOf("[Paths]"), lines.indexOf("[Main menu]"));
}

TEST_F(ConfigurationTest, SaveThatCannotBeDoneIsReported)
{
    platform::IniFile ini(dir.filePath("no such folder/Ivarel.Ini").toStdString());
    EXPECT_FALSE(WriteConfiguration(ini, Current()));
}

TEST_F(ConfigurationTest, LastAlarmScanInItsOwnSection)
{
    WriteFile("[Main menu]\nAlarm=1\n");
    const AlarmMoment moment{20807, 8 * 60 + 5}; // Sunday 20 December 2026, 08:05
    {
        platform::IniFile ini(Path());
        EXPECT_EQ(ReadLastAlarmScan(ini), std::nullopt);
        ASSERT_TRUE(WriteLastAlarmScan(ini, moment));
    }
    EXPECT_EQ(Lines(), (QStringList{"[Main menu]", "Alarm=1", "[Alarms]", "Last scan=2026-12-20 08:05"}));
    EXPECT_EQ(ReadLastAlarmScan(platform::IniFile(Path())), moment);

    // A value that is no moment counts as none.
    for (const char *bad : {"2026-12-20", "2026-02-30 08:05", "2026-12-20 24:00", "1969-12-31 23:59",
                            "2026-12-20 08:05x", "20/12/2026 08:05"}) {
        WriteFile((std::string("[Alarms]\nLast scan=") + bad + "\n").c_str());
        EXPECT_EQ(ReadLastAlarmScan(platform::IniFile(Path())), std::nullopt) << bad;
    }
}

TEST_F(ConfigurationTest, SyncSettingsInTheirOwnSection)
{
    WriteFile("[Main menu]\nAlarm=1\n[Sync]\nServer=https://old.example/\nUnknown=kept\n");
    EXPECT_EQ(ReadSyncSettings(platform::IniFile(Path())), (SyncSettings{"https://old.example/", "", "", "", false}));
    const SyncSettings settings{"https://dav.example/", "ann", "https://dav.example/ann/work/", "Work “A”", true};
    {
        platform::IniFile ini(Path());
        ASSERT_TRUE(WriteSyncSettings(ini, settings));
    }
    EXPECT_EQ(ReadSyncSettings(platform::IniFile(Path())), settings);
    EXPECT_EQ(Lines(), (QStringList{"[Main menu]", "Alarm=1", "[Sync]", "Server=https://dav.example/", "Unknown=kept",
                                    "User=ann", "Calendar=https://dav.example/ann/work/", "Calendar name=Work “A”",
                                    "Sync after save=1"}));
}

// The user's configuration folder is pointed into a temporary folder for these tests.
class ConfigurationFilePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    }
    void TearDown() override
    {
        if (hadConfigHome)
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    static std::string UserConfigFile()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .absoluteFilePath("Ivarel.Ini")
            .toStdString();
    }

    QTemporaryDir dir;
    QByteArray savedConfigHome;
    bool hadConfigHome = false;
};

TEST_F(ConfigurationFilePathTest, OverrideWins)
{
    EXPECT_EQ(ConfigurationFilePath(dir.path().toStdString(), "/etc/my.ini"), "/etc/my.ini");
}

TEST_F(ConfigurationFilePathTest, WritableProgramFolderHoldsTheFile)
{
    EXPECT_EQ(ConfigurationFilePath(dir.path().toStdString(), ""), dir.filePath("Ivarel.Ini").toStdString());
}

TEST_F(ConfigurationFilePathTest, MissingProgramFolderFallsBackToTheUserConfigurationFolder)
{
    const std::string path = ConfigurationFilePath(dir.filePath("missing/bin").toStdString(), "");
    EXPECT_EQ(path, UserConfigFile());
    EXPECT_TRUE(QString::fromStdString(path).startsWith(dir.filePath("config") + "/"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).absoluteDir().exists());
}

// Without a home the user's configuration folder would be made at the top of the disk: there is
// then no place for the file, unless XDG_CONFIG_HOME names one or the program's folder takes it.
TEST_F(ConfigurationFilePathTest, WithoutAHomeNothingIsMadeAtTheTopOfTheDisk)
{
    const QByteArray home = qgetenv("HOME");
    const bool rootConfigBefore = QFileInfo::exists("/.config");
    qunsetenv("XDG_CONFIG_HOME");
    for (const char *noHome : {"", "/", "//"}) {
        SCOPED_TRACE(noHome);
        qputenv("HOME", noHome);
        EXPECT_EQ(ConfigurationFilePath(dir.filePath("missing/bin").toStdString(), ""), "");
        EXPECT_EQ(ConfigurationFilePath(dir.path().toStdString(), ""), dir.filePath("Ivarel.Ini").toStdString());
    }
    EXPECT_EQ(QFileInfo::exists("/.config"), rootConfigBefore);
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    EXPECT_EQ(ConfigurationFilePath(dir.filePath("missing/bin").toStdString(), ""), UserConfigFile());
    qputenv("HOME", home);
}

// Whoever runs it, root included, an installed program keeps its settings in the user's folder.
TEST_F(ConfigurationFilePathTest, InstalledProgramUsesTheUserConfigurationFolder)
{
    for (const char *folder : {"/usr/bin", "/usr/local/bin", "/opt/tessaryn/bin", "/usr/bin/../bin"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ConfigurationFilePath(folder, ""), UserConfigFile());
    }
    EXPECT_EQ(ConfigurationFilePath("/usr/bin", "/tmp/mine.ini"), "/tmp/mine.ini");
}

// A folder the user may not write: the INI file is used where it is if the user may write
// that, else the user's configuration folder takes its place. The permissions are told, so the
// decision is tested whoever runs it (root may write anything).
TEST_F(ConfigurationFilePathTest, ReadOnlyProgramFolder)
{
    const QString folder = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string beside = (folder + "/Ivarel.Ini").toStdString();
    const auto onlyFile = [&](const std::string &path) { return path == beside; };
    const auto nothing = [](const std::string &) { return false; };
    EXPECT_EQ(ConfigurationFilePath(folder.toStdString(), "", nothing), UserConfigFile()); // no file yet
    QFile ini(folder + "/Ivarel.Ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    EXPECT_EQ(ConfigurationFilePath(folder.toStdString(), "", onlyFile), beside);
    EXPECT_EQ(ConfigurationFilePath(folder.toStdString(), "", nothing), UserConfigFile());
}

// The same with the file system's own permissions, for a user they bind.
TEST_F(ConfigurationFilePathTest, ReadOnlyProgramFolderOnDisk)
{
    const QString folder = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile ini(folder + "/Ivarel.Ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool folderWritable = QFileInfo(folder).isWritable();
    if (folderWritable) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions do not stop this user from writing (running as root?)";
    }
    EXPECT_EQ(ConfigurationFilePath(folder.toStdString(), ""), (folder + "/Ivarel.Ini").toStdString());
    QFile::setPermissions(folder + "/Ivarel.Ini", QFileDevice::ReadOwner);
    EXPECT_EQ(ConfigurationFilePath(folder.toStdString(), ""), UserConfigFile());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ParseCommandLine, TakesTheIniOptionOut)
{
    struct Row {
        const char *name;
        std::vector<std::string> args;
        std::string iniPath;
        std::vector<std::string> files;
    };
    const Row rows[] = {
        {"nothing", {}, "", {}},
        {"a diary only", {"week.ivr"}, "", {"week.ivr"}},
        {"option then path, before the diary", {"--ini", "my.ini", "week.ivr"}, "my.ini", {"week.ivr"}},
        {"option with =, after the diary", {"week.ivr", "--ini=/tmp/a b.ini"}, "/tmp/a b.ini", {"week.ivr"}},
        {"lone option at the end is refused", {"week.ivr", "--ini"}, "", {"week.ivr"}},
        {"the last option wins", {"--ini", "a.ini", "--ini=b.ini"}, "b.ini", {}},
        {"the path may look like an option", {"--ini", "--ini", "x.ivr"}, "--ini", {"x.ivr"}},
        {"a longer word is another option, refused", {"--initial", "x.ivr"}, "", {"x.ivr"}},
        {"a lone dash or a short word is a file", {"-", "x.ivr"}, "", {"-", "x.ivr"}},
        {"a single-dash word is an unknown option, refused", {"-x", "x.ivr"}, "", {"x.ivr"}},
        {"after -- every word is a diary", {"--", "-x.ivr", "--ini"}, "", {"-x.ivr", "--ini"}},
    };
    for (const Row &row : rows) {
        const CommandLine line = ParseCommandLine(row.args);
        EXPECT_EQ(line.IniPath, row.iniPath) << row.name;
        EXPECT_EQ(line.Files, row.files) << row.name;
        const bool refused = std::string(row.name).find("refused") != std::string::npos;
        EXPECT_EQ(!line.Refusal.empty(), refused) << row.name << ": " << line.Refusal;
    }
}

TEST(ParseCommandLine, HelpVersionAndThePdfForm)
{
    const CommandLine pdf = ParseCommandLine({"--print-pdf", "week", "--date=2026-12-24", "--out", "w.pdf", "d.ivr"});
    EXPECT_EQ(pdf.Refusal, "");
    EXPECT_EQ(pdf.PrintPdfView, "week");
    EXPECT_EQ(pdf.PrintPdfDate, "2026-12-24");
    EXPECT_EQ(pdf.PrintPdfOut, "w.pdf");
    EXPECT_EQ(pdf.Files, std::vector<std::string>{"d.ivr"});
    EXPECT_EQ(ParseCommandLine({"--print-pdf", "week", "d.ivr"}).Refusal, "--print-pdf needs --date, --out and the diary");
    EXPECT_TRUE(ParseCommandLine({"-h"}).Help);
    EXPECT_TRUE(ParseCommandLine({"--help", "d.ivr"}).Help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
    EXPECT_NE(UsageText().find("--print-pdf"), std::string::npos);
}

} // namespace
} // namespace tessaryn::app
