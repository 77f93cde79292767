// Load -> save -> load keeps the store; save -> load -> save keeps the bytes. Random stores
// (fixed seed) cover every field the layout carries.

#include "diary_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tessaryn {
namespace {

class RandomStore {
public:
    explicit RandomStore(std::uint32_t seed) : rng_(seed) {}

    std::vector<DiaryEntry> Make(int records)
    {
        std::vector<DiaryEntry> entries;
        for (int i = 0; i < records; ++i) {
            DiaryEntry e = Pick(8) == 0 ? Raw() : Entry();
            e.RecordIndex = static_cast<std::uint32_t>(entries.size());
            entries.push_back(std::move(e));
        }
        entries.emplace_back();
        return entries;
    }

private:
    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Pick(256)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Pick(65536)); }
    std::string Text(unsigned maxLength)
    {
        std::string s(Pick(maxLength + 1), '\0');
        for (char &c : s)
            c = static_cast<char>(U8());
        return s;
    }

    DiaryEntry Raw()
    {
        DiaryEntry e;
        e.ItemType = static_cast<std::uint8_t>(6 + Pick(9));
        e.MemoText = Text(40);
        return e;
    }

    DiaryEntry Entry()
    {
        DiaryEntry e;
        e.ItemType = static_cast<std::uint8_t>(1 + Pick(4));
        e.ItemDate = U16();
        e.ItemFlags = U8();
        e.Symbol = U8();
        e.TextStyle = U8();
        e.ItemText = Text(255);
        if (e.ItemType == kTimed) {
            e.StartTime = U16();
            e.Duration = U16();
        } else {
            e.SlotTime = U16();
        }
        if (e.ItemType == kAnniversary) {
            e.AnniBaseYear = U16();
            e.AnniDisplay = U8();
        }
        if (e.ItemType == kTodo) {
            e.DueDate = U16();
            e.TodoListIndex = U8();
            e.TodoPriority = U8();
            e.TodoExtra = static_cast<std::uint32_t>(rng_());
        }
        if (e.HasAlarm()) {
            e.AlarmOffset = U16();
            e.AlarmSound = Text(8);
            e.AlarmSound.resize(8, '\0');
        }
        if (e.HasMemo())
            e.MemoText = Text(300);
        if (e.Repeats()) {
            RepeatBlock &r = e.RepeatInfo;
            r.RepeatKind = U8();
            r.RepeatInterval = U8();
            r.RepeatEnd = U16();
            r.RepeatEntryType = e.ItemType;
            r.RepeatDays = Text(0);
            for (std::size_t k = 0; k < RuleByteCount(r.RepeatKind); ++k)
                r.RepeatDays += static_cast<char>(U8());
            r.Exceptions.resize(Pick(20));
            for (auto &d : r.Exceptions)
                d = U16();
        }
        return e;
    }

    std::mt19937 rng_;
};

// What a load must give back for a record that was saved: the store's own fields, with the
// positions the new file gave them and the disabled dates in reverse.
DiaryEntry AsReloaded(DiaryEntry e, const DiaryEntry &loaded)
{
    e.FilePos = loaded.FilePos;
    e.AlarmArmed = 1;
    if (!e.IsEntry())
        e.RecordIndex = 0; // other records carry no index of their own
    if (e.Repeats()) {
        std::reverse(e.RepeatInfo.Exceptions.begin(), e.RepeatInfo.Exceptions.end());
        e.RepeatInfo.RepeatOwner = e.FilePos;
    }
    return e;
}

TEST(DiaryRoundTrip, RandomStoresSurviveSaveAndLoad)
{
    RandomStore random(20261224);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<DiaryEntry> entries = random.Make(1 + round % 12);
        const test::Bytes image = test::Build(entries);
        const ParsedDiary diary = test::ParseOk(image);
        ASSERT_EQ(diary.Entries.size(), entries.size()) << "round " << round;
        for (std::size_t i = 0; i + 1 < entries.size(); ++i)
            ASSERT_EQ(diary.Entries[i], AsReloaded(entries[i], diary.Entries[i])) << "round " << round << " record " << i;

        // The second save differs from the first only in the order of the disabled dates;
        // the third is the first again.
        const test::Bytes second = test::Build(diary.Entries);
        ASSERT_EQ(second.size(), image.size());
        const test::Bytes third = test::Build(test::ParseOk(second).Entries);
        ASSERT_EQ(third, image) << "round " << round;
    }
}

TEST(DiaryRoundTrip, ASecondSaveReversesDisabledDatesOnly)
{
    DiaryEntry e = test::Untimed(100, "weekly");
    e.ItemFlags &= ~0x01;
    e.RepeatInfo.RepeatKind = 1;
    e.RepeatInfo.RepeatDays = std::string("\x01\x00", 2);
    e.RepeatInfo.Exceptions = {107, 114};
    const test::Bytes first = test::Build({e});
    const test::Bytes second = test::Build(test::ParseOk(first).Entries);
    ASSERT_EQ(first.size(), second.size());
    const std::size_t dates = first.size() - 4;
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + static_cast<long>(dates), second.begin()));
    EXPECT_EQ((test::Bytes(first.end() - 4, first.end())), (test::Bytes{114, 0, 107, 0}));
    EXPECT_EQ((test::Bytes(second.end() - 4, second.end())), (test::Bytes{107, 0, 114, 0}));
}

} // namespace
} // namespace tessaryn
