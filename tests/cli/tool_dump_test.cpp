// The dump command on a small diary built here: the JSON parses and each field is decoded.

#include "tool_files.h"

#include "cli/store_json.h"
#include "data/diary_format.h"
#include "data/diary_writer.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <nlohmann/json.hpp>

#include <set>
#include <string_view>

namespace tessaryn {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using nlohmann::json;

std::string Raw16(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

DiaryEntry RawRecord(std::uint8_t type, std::string data)
{
    DiaryEntry r;
    r.ItemType = type;
    r.MemoText = std::move(data);
    return r;
}

// Start 09:00, duration 01:00, symbol '#', alarm on one day before at 10:00 with Chimes, bold.
std::string PreferencesWithDefaults()
{
    std::string d(kDefaultsSubRecordSize, '\0');
    d.replace(2, 2, Raw16(540));
    d.replace(4, 2, Raw16(60));
    d[7] = '#';
    d[8] = 1;
    d[9] = '1';
    d.replace(10, 2, Raw16(600));
    d[13] = 2;
    d[36] = 1;
    return Raw16(static_cast<std::uint16_t>((kDefaultsSubRecord << 12) | d.size())) + d;
}

std::vector<DiaryEntry> SmallDiaryEntries()
{
    std::vector<DiaryEntry> entries;
    entries.push_back(RawRecord(kTodoListNameRecord, "\0\0Home                 "s));
    entries.push_back(RawRecord(kTodoListNameRecord, "\0\1B\xFCro                 "s));
    entries.push_back(RawRecord(kTodoListCountRecord, "\0\1"s));
    entries.push_back(RawRecord(kPreferencesRecord, PreferencesWithDefaults()));

    DiaryEntry timed;
    timed.ItemType = kTimed;
    timed.ItemDate = 10000;
    timed.StartTime = 9 * 60;
    timed.Duration = 90;
    timed.ItemFlags = 0x06; // repeats, active, symbol, alarm, memo
    timed.Symbol = 0xE9;
    timed.TextStyle = 0x21;
    timed.ItemText = "Caf\xE9";
    timed.AlarmOffset = 2 * 1440 + (1439 - 600);
    timed.AlarmSound = "SYS$AL01";
    timed.MemoText = "a\0b"s;
    timed.RepeatInfo.RepeatKind = kWeekly;
    timed.RepeatInfo.RepeatInterval = 1;
    timed.RepeatInfo.RepeatEnd = 10100;
    timed.RepeatInfo.RepeatDays = "\x11\x00"s;
    timed.RepeatInfo.Exceptions = {10007, 10014};
    entries.push_back(timed);

    DiaryEntry todo;
    todo.ItemType = kTodo;
    todo.ItemDate = kNoDate;
    todo.DueDate = kNoDate;
    todo.SlotTime = kNoSlot;
    todo.TodoListIndex = 1;
    todo.TodoPriority = 0x24;
    todo.ItemFlags = 0x1B;
    todo.ItemText = "Undated";
    entries.push_back(todo);

    DiaryEntry anniversary;
    anniversary.ItemType = kAnniversary;
    anniversary.ItemDate = 0;
    anniversary.SlotTime = 12 * 60;
    anniversary.AnniBaseYear = 1970;
    anniversary.AnniDisplay = 3;
    anniversary.ItemFlags = 0x13; // alarm only
    anniversary.AlarmOffset = 1439; // the same day at midnight
    anniversary.AlarmSound = std::string("\x10\0\0\0\0\0\0\0", 8);
    anniversary.ItemText = "Epoch";
    entries.push_back(anniversary);

    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].IsEntry())
            entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    entries.emplace_back();
    return entries;
}

class DumpTest : public testing::Test {
protected:
    json Dump(const std::vector<DiaryEntry> &entries)
    {
        const std::string path = dir_.File("diary.ivr");
        test::WriteBytes(path, BuildDiaryImage(entries).Bytes);
        const test::ToolRun run = test::Run({"dump", path});
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        return json::parse(run.Out);
    }

    test::ScratchDir dir_;
};

TEST_F(DumpTest, HoldsEveryRecordSlotAndTheStoreParts)
{
    const json d = Dump(SmallDiaryEntries());
    const json &entries = d["Entries"];
    ASSERT_EQ(entries.size(), 8U); // 7 records and the store's empty slot
    EXPECT_EQ(entries[7]["ItemTypeName"], "Empty");
    EXPECT_EQ(entries[2]["ItemTypeName"], "To-do list count");
    EXPECT_EQ(entries[2]["MemoText"], "00 01"); // raw data as hex
    EXPECT_EQ(d["TodoListNames"], json::parse(R"(["Home", "B\u00fcro"])"));
    ASSERT_EQ(d["RepeatRecords"].size(), 2U);
    EXPECT_EQ(d["RepeatRecords"][0]["RepeatOwner"], entries[4]["FilePos"]);

    // Every record carries the same keys, whatever its type.
    std::set<std::string> keys;
    for (const auto &[key, value] : entries[0].items())
        keys.insert(key);
    for (const json &record : entries) {
        std::set<std::string> recordKeys;
        for (const auto &[key, value] : record.items())
            recordKeys.insert(key);
        EXPECT_EQ(recordKeys, keys) << record["ItemTypeName"];
    }
}

TEST_F(DumpTest, DecodesDatesTimesFlagsStyleAndTexts)
{
    const json timed = Dump(SmallDiaryEntries())["Entries"][4];
    EXPECT_EQ(timed["ItemDate"], 10000);
    EXPECT_EQ(timed["ItemDateText"], "1997-05-19");
    EXPECT_EQ(timed["StartTimeText"], "09:00");
    EXPECT_EQ(timed["DurationText"], "01:30");
    EXPECT_EQ(timed["ItemFlags"], 6);
    EXPECT_EQ(timed["ItemFlagBits"],
              json::parse(R"({"repeats": true, "active": true, "symbol": true, "alarm": true, "memo": true})"));
    EXPECT_EQ(timed["TextStyleBits"], json::parse(R"({"bold": true, "underline": false, "italic": true})"));
    EXPECT_EQ(timed["ItemText"], "Caf\xC3\xA9");
    EXPECT_EQ(timed["SymbolText"], "\xC3\xA9");
    EXPECT_EQ(timed["MemoText"], "a\0b"s);
}

TEST_F(DumpTest, DecodesAlarmsOnOneScaleOf1440MinutesADay)
{
    const json entries = Dump(SmallDiaryEntries())["Entries"];
    const json &timed = entries[4];
    EXPECT_EQ(timed["AlarmDaysBefore"], 2);
    EXPECT_EQ(timed["AlarmMinutes"], 600);
    EXPECT_EQ(timed["AlarmTimeText"], "10:00");
    EXPECT_EQ(timed["AlarmSound"], "53 59 53 24 41 4C 30 31");
    EXPECT_EQ(timed["AlarmSoundName"], "SYS$AL01");

    const json &anniversary = entries[6];
    EXPECT_EQ(anniversary["AlarmDaysBefore"], 0);
    EXPECT_EQ(anniversary["AlarmTimeText"], "00:00");
    EXPECT_EQ(anniversary["AlarmSoundName"], "silent");
    EXPECT_EQ(anniversary["AnniDisplayName"], "Base & Elapsed Years");
    EXPECT_EQ(anniversary["SlotTimeText"], "12:00");
}

TEST_F(DumpTest, DecodesTheRepeatRule)
{
    const json repeat = Dump(SmallDiaryEntries())["Entries"][4]["RepeatInfo"];
    EXPECT_EQ(repeat["RepeatKindName"], "Weekly");
    EXPECT_EQ(repeat["RepeatInterval"], 1);
    EXPECT_EQ(repeat["Every"], 2);
    EXPECT_EQ(repeat["RepeatEndText"], "1997-08-27");
    EXPECT_EQ(repeat["RepeatEntryType"], kTimed);
    EXPECT_EQ(repeat["RepeatDays"], "11 00");
    EXPECT_EQ(repeat["ExceptionCount"], 2);
    // The file holds the disabled dates last to first; the dump shows them as loaded.
    EXPECT_EQ(repeat["Exceptions"], json::parse("[10014, 10007]"));
    EXPECT_EQ(repeat["ExceptionTexts"], json::parse(R"(["1997-06-02", "1997-05-26"])"));
}

TEST_F(DumpTest, DecodesAnUndatedTodo)
{
    const json todo = Dump(SmallDiaryEntries())["Entries"][5];
    EXPECT_EQ(todo["ItemDate"], 0xFFFF);
    EXPECT_TRUE(todo["ItemDateText"].is_null());
    EXPECT_TRUE(todo["DueDateText"].is_null());
    EXPECT_TRUE(todo["SlotTimeText"].is_null());
    EXPECT_EQ(todo["TodoListIndex"], 1);
    EXPECT_EQ(todo["Priority"], 5);
    EXPECT_EQ(todo["DueDisplayName"], "# of Days");
}

TEST_F(DumpTest, ShowsTheStoredDefaultsOrTheBuiltInOnes)
{
    const json stored = Dump(SmallDiaryEntries());
    EXPECT_EQ(stored["DefaultsLoaded"], true);
    EXPECT_EQ(stored["Defaults"]["StartTimeText"], "09:00");
    EXPECT_EQ(stored["Defaults"]["DurationText"], "01:00");
    EXPECT_EQ(stored["Defaults"]["Symbol"], "#");
    EXPECT_EQ(stored["Defaults"]["AlarmOn"], true);
    EXPECT_EQ(stored["Defaults"]["DaysBefore"], 1);
    EXPECT_EQ(stored["Defaults"]["AlarmTimeText"], "10:00");
    EXPECT_EQ(stored["Defaults"]["SoundName"], "Chimes");
    EXPECT_EQ(stored["Defaults"]["StyleBits"]["bold"], true);

    std::vector<DiaryEntry> withoutPreferences = SmallDiaryEntries();
    withoutPreferences[3].ItemType = kEmptySlot;
    const json builtIn = Dump(withoutPreferences);
    EXPECT_EQ(builtIn["DefaultsLoaded"], false);
    EXPECT_EQ(builtIn["Defaults"]["StartTimeText"], "08:00");
    EXPECT_EQ(builtIn["Defaults"]["DurationText"], "00:02");
    EXPECT_EQ(builtIn["Defaults"]["AlarmTimeText"], "11:00");
    EXPECT_EQ(builtIn["Defaults"]["SoundName"], "Rings");
}

TEST(StoreJsonTest, StreamedDumpIsTheWholeDumpToTheByte)
{
    DiaryStore full;
    full.Entries = SmallDiaryEntries();
    full.RepeatRecords.push_back(full.Entries[4].RepeatInfo);
    full.TodoListNames = {"Home", "Caf\xE9"};
    full.DefaultsLoaded = true;
    DiaryStore bare; // one empty slot, one empty repeat record, one list name
    DiaryStore none;
    none.Entries.Truncate(0);
    none.RepeatRecords.clear();
    none.TodoListNames.clear();
    for (const DiaryStore *store : {&full, &bare, &none}) {
        std::ostringstream streamed;
        cli::WriteStoreJson(*store, streamed);
        EXPECT_EQ(streamed.str(), cli::StoreToJson(*store).dump(2));
    }
}

TEST(SoundNameTest, NamesCodedSoundsAndCutsNamesAtTheFirstNul)
{
    const struct {
        std::string_view Sound;
        std::string_view Name;
    } rows[] = {
        {"\x01\0\0\0\0\0\0\0"sv, "Rings"},  {"\x02\0\0\0\0\0\0\0"sv, "Chimes"},
        {"\x10\0\0\0\0\0\0\0"sv, "silent"}, {"SYS$AL01"sv, "SYS$AL01"},
        {"BELL\0XYZ"sv, "BELL"},            {""sv, ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(cli::SoundName(row.Sound), row.Name) << cli::HexBytes(row.Sound);
}

} // namespace
} // namespace tessaryn
