#include "data/diary_reader.h"

#include "data/char_translation.h"
#include "data/diary_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

namespace tessaryn {

namespace {

// Reads the data of one record. Reads beyond the record's end give 0xFF and advance, so a
// damaged record yields fixed values and never touches the bytes of another record.
class RecordCursor {
public:
    RecordCursor(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t U8()
    {
        const std::uint8_t value = pos_ < size_ ? data_[pos_] : 0xFF;
        ++pos_;
        return value;
    }
    std::uint16_t U16()
    {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    // Up to n bytes: the string ends where the record ends.
    std::string_view Bytes(std::size_t n)
    {
        const std::size_t available = pos_ < size_ ? std::min(n, size_ - pos_) : 0;
        std::string_view view(reinterpret_cast<const char *>(data_) + std::min(pos_, size_), available);
        pos_ += n;
        return view;
    }
    std::size_t Remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Hands records their texts as views into the image, translated in place, and their
// disabled dates from an array sized by the first pass.
class ArenaFiller {
public:
    ArenaFiller(DiaryArena &arena, std::size_t dates)
        : image_(arena.Image.data())
    {
        arena.Dates = std::make_unique_for_overwrite<std::uint16_t[]>(dates + 1);
        dates_ = arena.Dates.get();
    }

    // The file's text, translated where it stands.
    ArenaText Text(std::string_view fileText)
    {
        char *at = Writable(fileText);
        FileToMemoryInPlace(reinterpret_cast<std::uint8_t *>(at), fileText.size());
        return ArenaText::Borrow(at, fileText.size());
    }
    // Bytes as they stand.
    ArenaText Raw(std::string_view bytes) { return ArenaText::Borrow(Writable(bytes), bytes.size()); }
    std::uint16_t *Dates(std::size_t n, ArenaVector<std::uint16_t> &into)
    {
        std::uint16_t *at = dates_;
        into = ArenaVector<std::uint16_t>::Borrow(at, n);
        dates_ += n;
        return at;
    }

private:
    char *Writable(std::string_view inImage)
    {
        // Views come from the image the arena owns, so writing through them is allowed.
        return reinterpret_cast<char *>(image_) + (reinterpret_cast<const std::uint8_t *>(inImage.data()) - image_);
    }

    std::uint8_t *image_;
    std::uint16_t *dates_;
};

void ReadEntry(DiaryEntry &entry, RecordCursor &in, ArenaFiller &arena)
{
    const std::uint8_t type = entry.ItemType;
    entry.ItemDate = in.U16();
    if (type == kTimed)
        entry.StartTime = in.U16();
    else
        entry.SlotTime = in.U16();
    entry.ItemFlags = in.U8();
    entry.Symbol = FileToMemoryByte(in.U8());
    if (type == kTimed) {
        entry.Duration = in.U16();
    } else if (type == kAnniversary) {
        entry.AnniBaseYear = in.U16();
        entry.AnniDisplay = in.U8();
    } else if (type == kTodo) {
        entry.DueDate = in.U16();
        entry.TodoListIndex = in.U8();
        entry.TodoPriority = in.U8();
        entry.TodoExtra = in.U32();
    }
    entry.TextStyle = in.U8();
    const std::uint8_t textLength = in.U8();
    entry.ItemText = arena.Text(in.Bytes(textLength));
    if (entry.HasAlarm()) {
        entry.AlarmOffset = in.U16();
        in.U8(); // the sound's length byte: the sound is always 8 bytes
        entry.AlarmSound.resize(8, '\xFF');
        const std::string_view sound = in.Bytes(8);
        std::copy(sound.begin(), sound.end(), entry.AlarmSound.begin());
    }
    if (entry.HasMemo()) {
        const std::uint16_t memoLength = in.U16();
        entry.MemoText = arena.Text(in.Bytes(memoLength));
    }
}

void ReadRepeat(RepeatBlock &repeat, RecordCursor &in, ArenaFiller &arena)
{
    repeat.RepeatKind = in.U8();
    repeat.RepeatInterval = in.U8();
    repeat.RepeatEnd = in.U16();
    repeat.RepeatEntryType = in.U8();
    const std::size_t ruleBytes = RuleByteCount(repeat.RepeatKind);
    repeat.RepeatDays.resize(ruleBytes, '\xFF');
    const std::string_view rules = in.Bytes(ruleBytes);
    std::copy(rules.begin(), rules.end(), repeat.RepeatDays.begin());
    repeat.RepeatOwner = in.U32();
    const std::size_t count = in.Remaining() / 2;
    std::uint16_t *dates = arena.Dates(count, repeat.Exceptions);
    for (std::size_t i = 0; i < count; ++i)
        dates[i] = in.U16();
}

std::string TrimmedName(std::string_view raw)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!raw.empty() && blank(raw.front()))
        raw.remove_prefix(1);
    while (!raw.empty() && blank(raw.back()))
        raw.remove_suffix(1);
    return std::string(raw);
}

bool ReadDefaults(std::string_view preferences, EntryDefaults &defaults)
{
    std::size_t pos = 0;
    while (preferences.size() - pos >= 2) {
        const auto word = static_cast<std::uint16_t>(static_cast<std::uint8_t>(preferences[pos]) |
                                                     (static_cast<std::uint8_t>(preferences[pos + 1]) << 8));
        const std::size_t length = word & 0x0FFF;
        const std::size_t begin = pos + 2;
        const std::size_t available = std::min(length, preferences.size() - begin);
        if ((word >> 12) == kDefaultsSubRecord) {
            if (available < kDefaultsSubRecordSize)
                return false;
            const auto *d = reinterpret_cast<const std::uint8_t *>(preferences.data() + begin);
            auto word16 = [d](std::size_t at) { return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8)); };
            defaults.StartTime = word16(2);
            defaults.Duration = word16(4);
            defaults.Symbol = static_cast<char>(d[7]);
            defaults.AlarmOn = d[8] != 0;
            defaults.DaysBefore = d[9] >= '0' && d[9] <= '9' ? static_cast<std::uint8_t>(d[9] - '0') : 0;
            defaults.AlarmTime = word16(10);
            defaults.Sound.assign(reinterpret_cast<const char *>(d + 13), 8);
            defaults.Style = d[36];
            return true;
        }
        pos = begin + available;
    }
    return false;
}

} // namespace

ParseResult ParseDiary(std::span<const std::uint8_t> bytes)
{
    return ParseDiary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

ParseResult ParseDiary(std::vector<std::uint8_t> &&image)
{
    ParseResult result;
    auto arena = std::make_shared<DiaryArena>();
    arena->Image = std::move(image);
    const std::span<const std::uint8_t> bytes(arena->Image);
    if (bytes.size() < kDiaryMagic.size() ||
        std::memcmp(bytes.data(), kDiaryMagic.data(), kDiaryMagic.size()) != 0) {
        result.Status = ParseStatus::WrongMagic;
        return result;
    }
    if (bytes.size() < kHeaderSize) {
        result.Status = ParseStatus::ShortHeader;
        return result;
    }

    ParsedDiary &diary = result.Diary;
    // One pass over the record words alone sizes both arrays exactly: a guess from the file
    // size must allow for the smallest records and reserves many times too much.
    std::size_t recordCount = 0;
    std::size_t repeatCount = 0;
    std::size_t dateCount = 0;
    for (std::size_t at = kHeaderSize; at < bytes.size();) {
        const unsigned word = bytes[at] | (at + 1 < bytes.size() ? bytes[at + 1] << 8 : 0xFF00U);
        const unsigned type = word >> 12;
        if (type == kRepeatRecord) {
            ++repeatCount;
            dateCount += (word & 0x0FFF) / 2;
        }
        else if (type != kEmptySlot)
            ++recordCount;
        at += 2 + (word & 0x0FFF);
    }
    diary.Entries.reserve(recordCount + 1);
    ArenaFiller filler(*arena, dateCount);
    diary.Arena = arena;
    diary.RepeatRecords.reserve(repeatCount + 1);
    std::array<std::string, kTodoListSlots> listNames;
    int listCount = -1;
    std::size_t unusedSlots = 0;

    std::size_t pos = kHeaderSize;
    const std::size_t size = bytes.size();
    while (pos < size) {
        const std::uint16_t word = static_cast<std::uint16_t>(bytes[pos] | (pos + 1 < size ? bytes[pos + 1] << 8 : 0xFF00));
        const std::uint8_t type = static_cast<std::uint8_t>(word >> 12);
        const std::size_t length = word & 0x0FFF;
        const std::size_t dataBegin = std::min(pos + 2, size);
        const std::size_t dataEnd = std::min(pos + 2 + length, size);
        RecordCursor in(bytes.data() + dataBegin, dataEnd - dataBegin);

        if (type >= kTimed && type <= kTodo) {
            DiaryEntry &entry = diary.Entries.emplace_back();
            entry.ItemType = type;
            entry.FilePos = static_cast<std::uint32_t>(pos);
            entry.RecordIndex = static_cast<std::uint32_t>(diary.Entries.size() - 1);
            ReadEntry(entry, in, filler);
        } else if (type == kRepeatRecord) {
            ReadRepeat(diary.RepeatRecords.emplace_back(), in, filler);
        } else if (type >= 6 && type <= 14) {
            DiaryEntry &raw = diary.Entries.emplace_back();
            raw.ItemType = type;
            raw.MemoText = filler.Raw(in.Bytes(length));
            if (type == kTodoListNameRecord) {
                RecordCursor name(bytes.data() + dataBegin, dataEnd - dataBegin);
                name.U8();
                const std::uint8_t list = name.U8();
                if (list < kTodoListSlots)
                    listNames[list] = TrimmedName(name.Bytes(21));
            } else if (type == kTodoListCountRecord) {
                RecordCursor count(bytes.data() + dataBegin, dataEnd - dataBegin);
                count.U8();
                listCount = std::min<int>(count.U8(), kTodoListSlots - 1);
            }
        } else if (type == 15) {
            ++unusedSlots; // counted as a slot, never filled
        }
        pos += 2 + length;
    }

    // The last preferences record carries the defaults.
    const DiaryEntry *preferences = nullptr;
    for (auto it = diary.Entries.rbegin(); it != diary.Entries.rend(); ++it) {
        if (it->ItemType == kPreferencesRecord) {
            preferences = &*it;
            break;
        }
    }
    diary.DefaultsLoaded = preferences != nullptr && ReadDefaults(preferences->MemoText, diary.Defaults);
    if (!diary.DefaultsLoaded)
        diary.Defaults = EntryDefaults{};

    if (listCount >= 0)
        diary.TodoListNames.assign(listNames.begin(), listNames.begin() + listCount + 1);
    else
        diary.TodoListNames.assign(1, "To-do list");

    // Attach repeat records by owner offset; the latest in the file wins. Entries are in file
    // order, so their FilePos values ascend and a merge with the owners sorted finds them all.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> owners; // (owner, repeat record), latest last
    owners.reserve(diary.RepeatRecords.size());
    for (std::size_t i = 0; i < diary.RepeatRecords.size(); ++i)
        owners.emplace_back(diary.RepeatRecords[i].RepeatOwner, static_cast<std::uint32_t>(i));
    std::stable_sort(owners.begin(), owners.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    auto owner = owners.begin();
    for (DiaryEntry &entry : diary.Entries) {
        entry.AlarmArmed = 1;
        if (entry.FilePos == 0)
            continue;
        while (owner != owners.end() && owner->first < entry.FilePos)
            ++owner;
        auto last = owner;
        while (last != owners.end() && last->first == entry.FilePos)
            ++last;
        if (last != owner && entry.Repeats()) {
            // The entry shares the repeat record's rule bytes and dates in the arena.
            const RepeatBlock &repeat = diary.RepeatRecords[std::prev(last)->second];
            RepeatBlock &into = entry.RepeatInfo;
            into.RepeatKind = repeat.RepeatKind;
            into.RepeatInterval = repeat.RepeatInterval;
            into.RepeatEnd = repeat.RepeatEnd;
            into.RepeatEntryType = repeat.RepeatEntryType;
            into.RepeatOwner = repeat.RepeatOwner;
            into.RepeatDays = repeat.RepeatDays;
            into.Exceptions = ArenaVector<std::uint16_t>::BorrowFrom(repeat.Exceptions);
        }
        owner = last;
    }

    // One empty slot for each unused record type 15, and the store's trailing empty slot.
    DiaryEntry empty;
    empty.AlarmArmed = 1;
    diary.Entries.resize(diary.Entries.size() + unusedSlots + 1, empty);
    diary.RepeatRecords.emplace_back();
    return result;
}

void InstallDiary(DiaryStore &store, ParsedDiary &&diary)
{
    store.Entries = std::move(diary.Entries);
    store.Arena = std::move(diary.Arena);
    store.RepeatRecords = std::move(diary.RepeatRecords);
    store.TodoListNames = std::move(diary.TodoListNames);
    store.Defaults = std::move(diary.Defaults);
    store.DefaultsLoaded = diary.DefaultsLoaded;
    store.FileChanged = false;
}

} // namespace tessaryn
