// Files the tool refuses, resave, and the command line itself.

#include "tool_files.h"

#include "data/diary_reader.h"
#include "data/diary_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace tessaryn {
namespace {

using test::Bytes;

struct RefusedCase {
    const char *Name;
    std::function<void(const std::string &path)> Make;
    const char *Reason;
};

Bytes DiaryHeader()
{
    Bytes b{'I', 'v', 'a', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'T', 'y', 'p', 'e', '*', 0x00, 0x0F, 0x10, 0x20, 0x00};
    b.resize(32, 0);
    return b;
}

TEST(ToolFilesTest, RefusedFilesGiveOneLineNamingThePathAndExitOne)
{
    const RefusedCase cases[] = {
        {"missing", [](const std::string &) {}, "no such file"},
        {"a folder", [](const std::string &path) { std::filesystem::create_directory(path); }, "is not a regular file."},
        {"wrong magic",
         [](const std::string &path) { test::WriteBytes(path, Bytes{'i', 'v', 'a', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'T', 'y', 'p', 'e', '*'}); },
         "This is not an Ivarel file !"},
        {"empty", [](const std::string &path) { test::WriteBytes(path, {}); }, "This is not an Ivarel file !"},
        {"header cut short",
         [](const std::string &path) {
             Bytes b = DiaryHeader();
             b.resize(20);
             test::WriteBytes(path, b);
         },
         "damaged"},
    };
    test::ScratchDir dir;
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.File(std::string("in ") + c.Name + ".ivr");
        c.Make(path);
        const std::string out = dir.File(std::string("out ") + c.Name + ".ivr");
        for (const std::vector<std::string> &args : {std::vector<std::string>{"dump", path},
                                                     std::vector<std::string>{"resave", path, out}}) {
            SCOPED_TRACE(args[0]);
            const test::ToolRun run = test::Run(args);
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_NE(run.Err.find("\"" + path + "\""), std::string::npos) << run.Err;
            EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << run.Err;
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        }
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ToolFilesTest, ResaveWritesWhatSaveWouldBuildFromTheLoadedStore)
{
    // A header with other bytes after the magic, a type-15 record, a repeat record whose owner
    // matches no entry, and a repeating entry with two disabled dates: Save drops the first three
    // and writes the dates in the other order, so the output differs from the input.
    Bytes in = DiaryHeader();
    in[20] = 0x55;
    auto record = [&in](std::uint8_t type, const Bytes &data) {
        const auto word = static_cast<std::uint16_t>((type << 12) | data.size());
        in.push_back(static_cast<std::uint8_t>(word));
        in.push_back(static_cast<std::uint8_t>(word >> 8));
        in.insert(in.end(), data.begin(), data.end());
    };
    record(15, {1, 2, 3});
    record(5, {0, 0, 0xFF, 0xFF, 2, 0x99, 0x99, 0, 0});
    const auto entryAt = static_cast<std::uint8_t>(in.size());
    record(2, {0x10, 0x27, 0xFF, 0xFF, 0x1A, 'X', 0, 2, 'H', 'i'});
    record(5, {0, 1, 0xFF, 0xFF, 2, entryAt, 0, 0, 0, 0x17, 0x27, 0x1E, 0x27});
    record(7, {9, 8, 7});

    test::ScratchDir dir;
    const std::string inPath = dir.File("in.ivr");
    const std::string outPath = dir.File("out.ivr");
    test::WriteBytes(inPath, in);

    const test::ToolRun run = test::Run({"resave", inPath, outPath});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");

    const ParseResult loaded = ParseDiary(in);
    ASSERT_EQ(loaded.Status, ParseStatus::Ok);
    const Bytes expected = BuildDiaryImage(loaded.Diary.Entries).Bytes;
    EXPECT_EQ(test::ReadBytes(outPath), expected);
    EXPECT_NE(expected, in);
}

TEST(ToolFilesTest, ResaveThatCannotWriteSaysWhereAndExitsOne)
{
    test::ScratchDir dir;
    const std::string inPath = dir.File("in.ivr");
    test::WriteBytes(inPath, DiaryHeader());
    const std::string outPath = dir.File("no such folder/out.ivr");

    const test::ToolRun run = test::Run({"resave", inPath, outPath});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("\"" + outPath + "\""), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

TEST(ToolCommandLineTest, WrongUsageShowsTheUsageOnStderrAndExitsTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate", "x.ivr"}, {"dump"}, {"dump", "a.ivr", "b.ivr"}, {"resave", "a.ivr"}, {"DUMP", "a.ivr"},
    };
    for (const auto &args : cases) {
        const test::ToolRun run = test::Run(args);
        EXPECT_EQ(run.Status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("Usage: tessaryn-tool"), std::string::npos) << testing::PrintToString(args);
    }
    EXPECT_NE(test::Run({"frobnicate"}).Err.find("unknown command \"frobnicate\""), std::string::npos);
}

TEST(ToolCommandLineTest, HelpListsEveryCommandOnStdout)
{
    const test::ToolRun run = test::Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("dump FILE"), std::string::npos);
    EXPECT_NE(run.Out.find("resave IN OUT"), std::string::npos);
}

} // namespace
} // namespace tessaryn
