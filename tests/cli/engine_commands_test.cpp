// The tool's day, occurrences and alarms commands on the bundled sample diary.

#include "tool_files.h"

#include <gtest/gtest.h>

namespace tessaryn::test {
namespace {

const std::string kSample = std::string(TESSARYN_SOURCE_DIR) + "/examples/sample.ivr";

TEST(EngineCommandsTest, DayListsEachViewsLinesInListOrder)
{
    const ToolRun day = test::Run({"day", kSample, "2026-12-24", "--today", "2026-12-24", "--show-todos"});
    ASSERT_EQ(day.Status, 0) << day.Err;
    EXPECT_EQ(day.Out, "DayTimed\t0\t19:00 Christmas Eve dinner\t19:00-22:00 \t-,-,-,memo\t9\n"
                       "DayUntimed\t0\tBuy pr\xC3\xA9sents\t(Today)\t-,-,p1,-\t25\n"
                       "DayUntimed\t0\tGrocery list (\xC2\xA3 40 budget)\t\t-,-,-,memo\t16\n"
                       "DayUntimed\t0\tRead the manual\t\t-,-,p9,-\t28\n"
                       "DayUntimed\t0\tRenew passport\t(20/11/2026)\t-,crossed,p3,-\t29\n"
                       "TodoList\t0\tBuy pr\xC3\xA9sents\t(Today)\t-,-,p1,-\t25\n"
                       "TodoList\t0\tFix the bike\t(22 days)\t-,-,p5,-\t26\n"
                       "TodoList\t0\tPlan the garden\t(01/02/2027)\t-,-,p4,memo\t30\n");

    // Without "Show Todos" the day lists hold no to-do; the to-do list keeps them.
    const ToolRun hidden = test::Run({"day", kSample, "2026-12-24", "--today", "2026-12-24"});
    EXPECT_EQ(hidden.Out.find("DayUntimed\t0\tRead the manual"), std::string::npos);
    EXPECT_NE(hidden.Out.find("TodoList\t0\tFix the bike"), std::string::npos);

    const ToolRun month = test::Run({"day", kSample, "2027-01-01", "--view", "month", "--today", "2026-12-24"});
    EXPECT_EQ(month.Out, "MonthCell\t5\t    Holiday \xE2\x80\x94 office closed\t\t-,-,-,-\t18\n"
                         "MonthCell\t5\t    Pay rent\t\t-,chevron,-,-\t13\n"
                         "MonthCell\t5\t10:00 Team meeting\t10:00-11:00 \tbell,chevron,-,-\t5\n");

    const ToolRun year = test::Run({"day", kSample, "2026-12-27", "--view", "year", "--today", "2026-12-24"});
    EXPECT_EQ(year.Out, "YearCell\t54,34\tC Caf\xC3\xA9 with Zo\xC3\xAB\thours=1\t\t7\n");
}

// Without --today or --around the tool's clock says what today is: the local day, whatever
// the day is in UTC.
TEST(EngineCommandsTest, TodayIsTheClocksLocalDay)
{
    const platform::Moment christmasEve = TestMoment();
    const platform::Moment dayBefore{static_cast<std::uint16_t>(christmasEve.Day - 1), 23 * 60 + 59, 59};
    EXPECT_NE(test::Run({"day", kSample, "2026-12-24", "--show-todos"}, christmasEve).Out.find("Buy pr\xC3\xA9sents\t(Today)"),
              std::string::npos);
    EXPECT_NE(test::Run({"day", kSample, "2026-12-24", "--show-todos"}, dayBefore).Out.find("Buy pr\xC3\xA9sents\t(Tomorrow)"),
              std::string::npos);
    const ToolRun around = test::Run({"occurrences", kSample, "5"}, {20838, 12 * 60, 0}); // 2027-01-20
    EXPECT_EQ(around.Out.substr(0, around.Out.find('\n', around.Out.find('\n') + 1)),
              "Occurrences shown  27\nSelected\t4");
}

TEST(EngineCommandsTest, OccurrencesAndAlarms)
{
    const ToolRun occurrences = test::Run({"occurrences", kSample, "5", "--around", "2027-01-20"});
    ASSERT_EQ(occurrences.Status, 0) << occurrences.Err;
    const std::string head = "Occurrences shown  27\nSelected\t4\n1\t2026-12-28\n2\t2027-01-01\n"
                             "3\t2027-01-11\tdisabled\n4\t2027-01-15\tdisabled\n";
    EXPECT_EQ(occurrences.Out.substr(0, head.size()), head);
    EXPECT_EQ(test::Run({"occurrences", kSample, "4"}).Err, "tessaryn-tool: record 4 does not repeat\n");
    EXPECT_EQ(test::Run({"occurrences", kSample, "0"}).Status, 1);

    const ToolRun alarms = test::Run({"alarms", kSample, "--at", "2026-12-28 09:45"});
    EXPECT_EQ(alarms.Out, "5\t2026-12-28\tAlarm time: 09:45:00\tMon, Dec 28, 2026\t\"Team meeting\"\n");
    EXPECT_EQ(test::Run({"alarms", kSample, "--at", "2026-12-28 09:44"}).Out, "");

    // Between two moments, in the order they ring: the entry dated 12 January rings a day
    // before it, the one dated 5 January two days before.
    const ToolRun span = test::Run({"alarms", kSample, "--from", "2027-01-01 09:45", "--to", "2027-01-11 17:30"});
    ASSERT_EQ(span.Status, 0) << span.Err;
    EXPECT_EQ(span.Out, "6\t2027-01-02\tAlarm time: 17:30:00\tSat, Jan 2, 2027\t\"Yoga class\"\n"
                        "17\t2027-01-05\tAlarm time: 08:30:00\tTue, Jan 5, 2027\t"
                        "\"\xC3\x9C" "berraschung f\xC3\xBCr J\xC3\xBCrgen\"\n"
                        "6\t2027-01-05\tAlarm time: 17:30:00\tTue, Jan 5, 2027\t\"Yoga class\"\n"
                        "6\t2027-01-08\tAlarm time: 17:30:00\tFri, Jan 8, 2027\t\"Yoga class\"\n"
                        "4\t2027-01-12\tAlarm time: 09:00:00\tTue, Jan 12, 2027\t\"Dentist appointment\"\n"
                        "6\t2027-01-11\tAlarm time: 17:30:00\tMon, Jan 11, 2027\t\"Yoga class\"\n");
}

TEST(EngineCommandsTest, BadDatesAndNumbersExitTwo)
{
    const std::vector<std::vector<std::string>> cases{
        {"day", kSample, "2026-02-30"},
        {"day", kSample, "24/12/2026"},
        {"day", kSample, "2026-12-24", "--today", "tomorrow"},
        {"day", kSample, "2026-12-24", "--view", "fortnight"},
        {"day", kSample, "2026-12-24", "--todo-list", "x"},
        {"day", kSample, "2026-12-24", "--colour"},
        {"occurrences", kSample, "five"},
        {"occurrences", kSample, "5", "--around", "1969-12-31"},
        {"alarms", kSample, "--at", "2026-12-28 24:00"},
        {"alarms", kSample, "--at", "2026-12-28"},
        {"alarms", kSample},
        {"alarms", kSample, "--from", "2027-01-01 09:45"},
        {"alarms", kSample, "--at", "2027-01-01 09:45", "--from", "2027-01-01 09:45", "--to", "2027-01-02 09:45"},
        {"alarms", kSample, "--from", "2027-01-01", "--to", "2027-01-02 09:45"},
    };
    for (const auto &args : cases) {
        const ToolRun run = test::Run(args);
        EXPECT_EQ(run.Status, 2) << args.back();
        EXPECT_FALSE(run.Err.empty()) << args.back();
        EXPECT_TRUE(run.Out.empty()) << args.back();
    }
}

} // namespace
} // namespace tessaryn::test
