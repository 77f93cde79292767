// The shipped sample diary: it is what the generator writes, and it holds every kind of entry,
// repeat rule, alarm sound and record the diary knows.

#include "tool_files.h"

#include "cli/store_json.h"
#include "data/diary_format.h"
#include "data/diary_writer.h"
#include "examples/sample_diary.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tessaryn {
namespace {

const std::string kSamplePath = TESSARYN_SOURCE_DIR "/examples/sample.ivr";

TEST(SampleDiaryTest, CommittedFileIsWhatTheGeneratorWrites)
{
    const BuildResult built = BuildDiaryImage(examples::SampleEntries());
    ASSERT_FALSE(built.Error);
    EXPECT_TRUE(test::ReadBytes(kSamplePath) == built.Bytes)
        << "examples/sample.ivr is stale: rebuild it with `cmake --build build/test --target sample`";
}

class LoadedSampleTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::LoadOutcome outcome = platform::LoadDiaryFile(kSamplePath);
        ASSERT_EQ(outcome.Status, platform::LoadStatus::Ok);
        diary_ = std::move(outcome.Diary);
        const EntryTable &all = diary_.Entries;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].IsEntry()) {
                entries_.push_back(all[i]);
                indices_.push_back(i);
            }
    }

    template <typename Pred>
    bool Any(Pred pred) const
    {
        return std::any_of(entries_.begin(), entries_.end(), [&](const DiaryEntry &e) { return pred(e); });
    }

    ParsedDiary diary_;
    std::vector<DiaryEntry> entries_; // views into diary_, which outlives them
    std::vector<std::size_t> indices_; // where each of entries_ is in the store
};

TEST_F(LoadedSampleTest, HoldsEveryEntryKindAndItsVariants)
{
    for (std::uint8_t type : {kTimed, kUntimed, kAnniversary, kTodo})
        EXPECT_TRUE(Any([&](const DiaryEntry &e) { return e.ItemType == type; })) << int(type);
    for (int display = 0; display < 4; ++display)
        EXPECT_TRUE(Any([&](const DiaryEntry &e) { return e.ItemType == kAnniversary && e.AnniDisplay == display; }))
            << "anniversary display " << display;
    EXPECT_TRUE(Any([](const DiaryEntry &e) { return e.ItemType == kAnniversary && e.AnniBaseYear != 0; }));

    std::set<int> lists, priorities, dueModes;
    for (const DiaryEntry &e : entries_) {
        if (e.ItemType != kTodo)
            continue;
        lists.insert(e.TodoListIndex);
        priorities.insert((e.TodoPriority & 15) + 1);
        dueModes.insert(e.TodoPriority >> 4);
    }
    EXPECT_EQ(lists, (std::set<int>{0, 1}));
    EXPECT_GE(priorities.size(), 3U);
    EXPECT_EQ(dueModes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Any([](const DiaryEntry &e) { return e.ItemType == kTodo && e.DueDate != kNoDate; }));
    EXPECT_TRUE(Any([](const DiaryEntry &e) { return e.ItemType == kTodo && e.DueDate == kNoDate; }));

    EXPECT_TRUE(Any([](const DiaryEntry &e) { return !e.IsActive(); })) << "a crossed-out entry";
    EXPECT_TRUE(Any([](const DiaryEntry &e) { return e.HasSymbol(); })) << "an entry with a symbol";
    EXPECT_TRUE(Any([](const DiaryEntry &e) {
        return std::any_of(e.ItemText.begin(), e.ItemText.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    })) << "text above 0x7F";
    for (std::size_t i = 0; i < entries_.size(); ++i)
        EXPECT_EQ(entries_[i].RecordIndex, indices_[i]);
}

TEST_F(LoadedSampleTest, HoldsEveryRepeatKindWithIntervalEndAndRules)
{
    for (int kind = kDaily; kind <= kYearly; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(Any([&](const DiaryEntry &e) {
            const RepeatBlock &r = e.RepeatInfo;
            return e.Repeats() && r.Kind() == kind && r.RepeatInterval >= 1 && r.RepeatEnd != kNoDate &&
                   r.RepeatEntryType == e.ItemType && r.RepeatDays.size() == RuleByteCount(r.RepeatKind);
        }));
    }
    EXPECT_TRUE(Any([](const DiaryEntry &e) { return e.Repeats() && e.RepeatInfo.ExceptionCount() >= 2; }));
    EXPECT_TRUE(Any([](const DiaryEntry &e) {
        const std::string days = e.RepeatInfo.RepeatDays.str();
        return e.Repeats() && e.RepeatInfo.Kind() == kMonthlyByDay &&
               std::none_of(days.begin(), days.end(), [](char c) { return c == 0; });
    })) << "monthly by day with all five weekday masks";
}

TEST_F(LoadedSampleTest, HoldsEverySoundKindAMemoWithEmphasisAndTheListsAndDefaults)
{
    std::set<std::string> sounds;
    for (const DiaryEntry &e : entries_)
        if (e.HasAlarm())
            sounds.insert(cli::SoundName(e.AlarmSound));
    EXPECT_EQ(sounds, (std::set<std::string>{"Rings", "Chimes", "silent", "SYS$AL01"}));

    EXPECT_TRUE(Any([](const DiaryEntry &e) {
        const std::string m = e.MemoText.str();
        const std::size_t table = m.size() > 2 ? static_cast<unsigned char>(m[2]) : 0;
        return e.HasMemo() && table > 0 && table % 6 == 0 && m.size() > 14 + table &&
               m.find('\0', 14) < m.size() - table && m.find("BTBB") != std::string::npos &&
               m.find("BTII") != std::string::npos && m.find("BTUU") != std::string::npos;
    })) << "a memo with lines and bold, italic and underline runs";

    EXPECT_EQ(diary_.TodoListNames, (std::vector<std::string>{"Home", "Work"}));
    EXPECT_TRUE(diary_.DefaultsLoaded);
    EXPECT_EQ(diary_.Defaults.StartTime, 540);
    EXPECT_EQ(diary_.Defaults.Duration, 60);
    EXPECT_TRUE(std::any_of(diary_.Entries.begin(), diary_.Entries.end(),
                            [](const DiaryEntry &e) { return e.ItemType == 7 && !e.MemoText.empty(); }))
        << "a record the diary keeps unread";
}

} // namespace
} // namespace tessaryn
