// Load -> save -> load keeps the store; save -> load -> save keeps the bytes. Random stores
// (fixed seed) cover every field the layout carries.

#include "diary_bytes.h"
#include "random_store.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessaryn {
namespace {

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
    test::RandomStore random(20261224);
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
