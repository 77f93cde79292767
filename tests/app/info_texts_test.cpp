// The texts of the Statistics and Info boxes.

#include "app/info_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessaryn::app {
namespace {

TEST(StatisticsText, CountsTheLastIndexOfEachArray)
{
    DiaryStore fresh;
    EXPECT_EQ(StatisticsText(fresh), "STATISTICS (of file when loaded):\n"
                                     " Total Records:                 0\n"
                                     " Total repeating Records: 0\n");

    DiaryStore loaded;
    loaded.Entries = std::vector<DiaryEntry>(1234);
    loaded.RepeatRecords = RepeatTable(13);
    loaded.DefaultsLoaded = true;
    EXPECT_EQ(StatisticsText(loaded), "STATISTICS (of file when loaded):\n"
                                      " Total Records:                 1233\n"
                                      " Total repeating Records: 12\n"
                                      " Day entry defaults loaded");

    DiaryStore empty;
    empty.Entries = EntryTable();
    empty.RepeatRecords.clear();
    EXPECT_EQ(StatisticsText(empty), "STATISTICS (of file when loaded):\n"
                                     " Total Records:                 -1\n"
                                     " Total repeating Records: -1\n");
}

TEST(InfoText, NameVersionAndCreditThenTwoContactLines)
{
    const std::string text = InfoText();
    const std::string firstLine = text.substr(0, text.find('\n'));
    EXPECT_EQ(firstLine.rfind("Tessaryn V45.1", 0), 0u);
    EXPECT_NE(firstLine.find("by the Tessaryn developers"), std::string::npos) << firstLine;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

} // namespace
} // namespace tessaryn::app
