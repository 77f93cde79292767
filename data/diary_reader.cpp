#include "data/diary_reader.h"

#include "data/char_translation.h"
#include "data/diary_format.h"

#include <algorithm>
#include <array>
#include <bit>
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
    void Skip(std::size_t n) { pos_ += n; }
    // n little-endian 16-bit words into `out`; n is at most Remaining() / 2.
    void Words(std::uint16_t *out, std::size_t n)
    {
        if constexpr (std::endian::native == std::endian::little) {
            if (n != 0) // `out` may be null then
                std::memcpy(out, data_ + pos_, 2 * n);
            pos_ += 2 * n;
        } else {
            for (std::size_t i = 0; i < n; ++i)
                out[i] = U16();
        }
    }
    std::size_t Remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    // Whether the reads took every byte and none past the end.
    bool Exhausted() const { return pos_ == size_; }
    // The bytes of the record the image holds.
    std::size_t Size() const { return size_; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Hands a record its texts as views into the image. While the file is first read, each text
// is translated from the organiser's code page where it stands; later readings take it as is.
class TextViews {
public:
    // For the first reading, which translates: the image may be written.
    explicit TextViews(std::uint8_t *image) : writable_(image) {}
    // For every later reading.
    TextViews() = default;

    ArenaText Text(std::string_view inImage)
    {
        if (writable_ != nullptr) {
            // The view lies in the image the parse owns, so writing through it is allowed.
            std::uint8_t *at = writable_ + (reinterpret_cast<const std::uint8_t *>(inImage.data()) - writable_);
            changed_ = FileToMemoryInPlace(at, inImage.size()) || changed_;
        }
        return ArenaText::Borrow(inImage.data(), inImage.size());
    }
    // Bytes as they stand.
    static ArenaText Raw(std::string_view inImage) { return ArenaText::Borrow(inImage.data(), inImage.size()); }
    // Whether the translation changed a text since the last call.
    bool TakeChanged() { return std::exchange(changed_, false); }

private:
    std::uint8_t *writable_ = nullptr;
    bool changed_ = false;
};

void ReadEntry(DiaryEntry &entry, RecordCursor &in, TextViews &texts)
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
    entry.ItemText = texts.Text(in.Bytes(textLength));
    if (entry.HasAlarm()) {
        entry.AlarmOffset = in.U16();
        in.U8(); // the sound's length byte: the sound is always 8 bytes
        entry.AlarmSound.resize(8, '\xFF');
        const std::string_view sound = in.Bytes(8);
        std::copy(sound.begin(), sound.end(), entry.AlarmSound.begin());
    }
    if (entry.HasMemo()) {
        const std::uint16_t memoLength = in.U16();
        entry.MemoText = texts.Text(in.Bytes(memoLength));
    }
}

// The fields of a repeat record before its dates; returns how many dates follow.
std::size_t ReadRepeatFields(RepeatBlock &repeat, RecordCursor &in)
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
    return in.Remaining() / 2;
}

// The record word at `pos`; a word cut short by the end reads 0xFF for its missing byte.
std::uint16_t RecordWord(std::span<const std::uint8_t> bytes, std::size_t pos)
{
    return static_cast<std::uint16_t>(bytes[pos] | (pos + 1 < bytes.size() ? bytes[pos + 1] << 8 : 0xFF00));
}

// The data of the record whose word is at `pos`, as far as the image holds it.
RecordCursor RecordData(std::span<const std::uint8_t> bytes, std::size_t pos, std::uint16_t word)
{
    const std::size_t dataBegin = std::min(pos + 2, bytes.size());
    const std::size_t dataEnd = std::min(pos + 2 + (word & 0x0FFF), bytes.size());
    return RecordCursor(bytes.data() + dataBegin, dataEnd - dataBegin);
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

// Which problem, if any, the fixed header has.
ParseStatus HeaderStatus(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kDiaryMagic.size() || std::memcmp(bytes.data(), kDiaryMagic.data(), kDiaryMagic.size()) != 0)
        return ParseStatus::WrongMagic;
    if (bytes.size() < kHeaderSize)
        return ParseStatus::ShortHeader;
    return ParseStatus::Ok;
}

// The one pass over the records, for what the whole diary needs: the texts translated in
// place, the dates laid out, the repeat records matched to their entries, the to-do list
// names and the defaults. An entry is read here only as far as its texts; the records
// themselves are decoded when asked for.
class RecordWalk {
public:
    explicit RecordWalk(LoadedDiary &loaded);

    // Reads every record of the image after the header.
    void Walk();
    // How many slots of the store the records from `pos` on make.
    std::size_t SlotsFrom(std::size_t pos) const;
    // The defaults and the to-do list names into `diary`; the dates and the repeat links into
    // the loaded diary; then the store's records, which are taken.
    void Finish(ParsedDiary &diary, std::shared_ptr<LoadedDiary> loaded);

private:
    // Each reads the record whose word is at `pos`; `whole` says the image holds all its data.
    void ReadEntryRecord(std::size_t pos, std::uint8_t type, bool whole, RecordCursor &in);
    void ReadRepeatRecord(std::size_t pos, bool whole, RecordCursor &in);
    void ReadListOrPreferences(std::size_t pos, std::uint16_t word, bool whole, RecordCursor &in);
    void LinkRepeats();
    // For the store's next record, whose word is at `pos` and whose data ends at `end`,
    // before it joins refs: notes whether it follows the one before directly.
    void Follow(std::size_t pos, std::size_t end, bool repeating);

    struct Owner {
        std::uint32_t Offset; // the owner the repeat record names
        std::uint32_t Repeat; // where the repeat record is
        std::uint32_t DatesAt;
        bool AsWritten;       // whole, and its dates fill it exactly
    };

    LoadedDiary &loaded;
    const std::span<const std::uint8_t> bytes;
    TextViews texts;
    // The arrays grow as the records come and are cut to size at the end: counting the
    // records first would walk the image twice.
    std::vector<std::uint32_t> refs; // the store's records: where each one's word is
    std::vector<std::uint16_t> dates;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> repeating; // (FilePos, record) of repeating entries
    std::vector<Owner> owners;
    RecordBits asWritten; // see LoadedDiary
    RecordBits nextFollowsDirectly;
    RecordBits translated;
    // Where the next record must start to follow the store's last record directly, 0 when
    // none can; and where the repeat record of a repeating last record must start.
    std::size_t followAt = 0;
    std::size_t repeatAt = 0;
    std::array<std::string, kTodoListSlots> listNames;
    int listCount = -1;
    std::size_t unusedSlots = 0;
    std::string_view preferences; // the last one in the file carries the defaults
    bool havePreferences = false;
};

RecordWalk::RecordWalk(LoadedDiary &loaded) : loaded(loaded), bytes(loaded.Image), texts(loaded.Image.data())
{
    // Records of a real diary are some tens of bytes at least; smaller ones are counted (Walk).
    refs.reserve(bytes.size() / 64 + 1);
}

std::size_t RecordWalk::SlotsFrom(std::size_t pos) const
{
    std::size_t slots = 0;
    for (; pos < bytes.size(); pos += 2 + (RecordWord(bytes, pos) & 0x0FFF)) {
        const std::uint8_t type = static_cast<std::uint8_t>(RecordWord(bytes, pos) >> 12);
        slots += (type >= kTimed && type <= kTodo) || (type >= 6 && type <= 15);
    }
    return slots;
}

void RecordWalk::Walk()
{
    for (std::size_t pos = kHeaderSize; pos < bytes.size();) {
        // A file of smaller records than the guess: the rest are counted, so the table grows
        // once, to its size (by doubling and a shrink at the end, tiny records would need
        // several times the file on the way). The slots of records of type 15 and the
        // trailing empty slot are counted in too.
        if (refs.size() == refs.capacity())
            refs.reserve(refs.size() + unusedSlots + SlotsFrom(pos) + 1);
        const std::uint16_t word = RecordWord(bytes, pos);
        const std::uint8_t type = static_cast<std::uint8_t>(word >> 12);
        RecordCursor in = RecordData(bytes, pos, word);
        const bool whole = bytes.size() - pos >= 2 + std::size_t{word & 0x0FFFU};
        if (type >= kTimed && type <= kTodo)
            ReadEntryRecord(pos, type, whole, in);
        else if (type == kRepeatRecord)
            ReadRepeatRecord(pos, whole, in);
        else if (type >= 6 && type <= 14)
            ReadListOrPreferences(pos, word, whole, in);
        else if (type == 15)
            ++unusedSlots; // counted as a slot, never filled
        pos += 2 + (word & 0x0FFF);
    }
}

// Reads what ReadEntry reads of the flags and the two lengths, and skips the rest.
void RecordWalk::ReadEntryRecord(std::size_t pos, std::uint8_t type, bool whole, RecordCursor &in)
{
    in.Skip(kEntryFlagsOffset);
    const std::uint8_t flags = in.U8();
    in.Skip(EntryBytesBeforeText(type) - kEntryFlagsOffset - 1);
    const std::uint8_t textLength = in.U8();
    if (!texts.Text(in.Bytes(textLength)).empty())
        ++loaded.EntriesWithText;
    auto absent = [flags](ItemFlagBit bit) { return ((flags >> bit) & 1U) != 0; };
    // The writer always gives the sound's length as 8.
    bool soundAsWritten = true;
    if (!absent(kFlagNoAlarm)) {
        in.Skip(2);
        soundAsWritten = in.U8() == 8;
        in.Skip(kAlarmFieldBytes - 3);
    }
    if (!absent(kFlagNoMemo)) {
        const std::uint16_t memoLength = in.U16();
        texts.Text(in.Bytes(memoLength));
    }
    if (!absent(kFlagNoRepeat))
        repeating.emplace_back(static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(refs.size()));
    if (texts.TakeChanged())
        translated.Set(refs.size());
    // The writer gives an entry the length of its fields: bytes after them, or fields cut
    // short (read as 0xFF, texts shortened), would not come back.
    if (whole && in.Exhausted() && soundAsWritten)
        asWritten.Set(refs.size());
    Follow(pos, pos + 2 + in.Size(), !absent(kFlagNoRepeat));
    refs.push_back(static_cast<std::uint32_t>(pos));
}

void RecordWalk::ReadRepeatRecord(std::size_t pos, bool whole, RecordCursor &in)
{
    // Only the kind (for the length of the rule bytes) and the owner are needed here: the
    // fields between are skipped as ReadRepeatFields reads them.
    const std::uint8_t kind = in.U8();
    in.Skip(4 + RuleByteCount(kind));
    const std::uint32_t owner = in.U32();
    const std::size_t count = in.Remaining() / 2;
    const std::size_t datesAt = dates.size();
    dates.resize(datesAt + count);
    in.Words(dates.data() + datesAt, count);
    // An owner past the end of the file can belong to no entry.
    if (owner < bytes.size())
        owners.push_back({owner, static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(datesAt),
                          whole && in.Exhausted()});
    loaded.Repeats.push_back(static_cast<std::uint32_t>(pos));
    // Only the repeat record of the entry just before keeps a run of records going.
    const bool ownRepeat = pos == repeatAt && owner == refs.back();
    followAt = ownRepeat ? pos + 2 + in.Size() : 0;
    repeatAt = 0;
}

// A record of types 6..14: kept as it is, and read for the to-do lists and the defaults.
void RecordWalk::ReadListOrPreferences(std::size_t pos, std::uint16_t word, bool whole, RecordCursor &in)
{
    // Written back as the data the image holds of it, which is all of it when it is whole.
    if (whole)
        asWritten.Set(refs.size());
    Follow(pos, pos + 2 + in.Size(), false);
    refs.push_back(static_cast<std::uint32_t>(pos));
    const std::uint8_t type = static_cast<std::uint8_t>(word >> 12);
    if (type == kTodoListNameRecord) {
        RecordCursor name = RecordData(bytes, pos, word);
        name.U8();
        const std::uint8_t list = name.U8();
        if (list < kTodoListSlots)
            listNames[list] = TrimmedName(name.Bytes(21));
    } else if (type == kTodoListCountRecord) {
        RecordCursor count = RecordData(bytes, pos, word);
        count.U8();
        listCount = std::min<int>(count.U8(), kTodoListSlots - 1);
    } else if (type == kPreferencesRecord) {
        preferences = in.Bytes(word & 0x0FFF);
        havePreferences = true;
    }
}

void RecordWalk::Follow(std::size_t pos, std::size_t end, bool repeating)
{
    if (!refs.empty() && pos == followAt)
        nextFollowsDirectly.Set(refs.size() - 1);
    // A repeating entry is followed directly only once its repeat record has come.
    followAt = repeating ? 0 : end;
    repeatAt = repeating ? end : 0;
}

// Attaches repeat records by owner offset; the latest in the file wins. Entries are in file
// order, so their offsets ascend and a merge with the owners sorted finds them all. A repeating
// entry is written back as it stands only with its repeat record: without one the writer makes
// one up, and one cut short or with an odd byte after its dates would come back different.
// It is followed directly only by its own repeat record: when more than one name it, the one
// after it may not be the latest.
void RecordWalk::LinkRepeats()
{
    std::stable_sort(owners.begin(), owners.end(), [](const Owner &a, const Owner &b) { return a.Offset < b.Offset; });
    loaded.RepeatLinks.reserve(std::min(repeating.size(), owners.size()));
    auto owner = owners.begin();
    for (const auto &[filePos, record] : repeating) {
        while (owner != owners.end() && owner->Offset < filePos)
            ++owner;
        auto last = owner;
        while (last != owners.end() && last->Offset == filePos)
            ++last;
        if (last != owner)
            loaded.RepeatLinks.push_back({record, std::prev(last)->Repeat, std::prev(last)->DatesAt});
        if (last == owner || !std::prev(last)->AsWritten)
            asWritten.Clear(record);
        if (last - owner != 1)
            nextFollowsDirectly.Clear(record);
        owner = last;
    }
}

void RecordWalk::Finish(ParsedDiary &diary, std::shared_ptr<LoadedDiary> shared)
{
    diary.DefaultsLoaded = havePreferences && ReadDefaults(preferences, diary.Defaults);
    if (!diary.DefaultsLoaded)
        diary.Defaults = EntryDefaults{};
    if (listCount >= 0)
        diary.TodoListNames.assign(listNames.begin(), listNames.begin() + listCount + 1);
    else
        diary.TodoListNames.assign(1, "To-do list");
    LinkRepeats();
    loaded.Dates = std::make_unique_for_overwrite<std::uint16_t[]>(dates.size() + 1);
    std::copy(dates.begin(), dates.end(), loaded.Dates.get());
    loaded.Repeats.shrink_to_fit();
    // One empty slot for each unused record type 15, and the store's trailing empty slot.
    refs.resize(refs.size() + unusedSlots + 1, EntryTable::kLoadedEmpty);
    refs.shrink_to_fit();
    loaded.AsWritten = std::move(asWritten);
    loaded.NextFollowsDirectly = std::move(nextFollowsDirectly);
    loaded.Translated = std::move(translated);
    std::shared_ptr<const LoadedDiary> loaded = std::move(shared);
    diary.Entries = EntryTable::Loaded(loaded, std::move(refs));
    diary.RepeatRecords = RepeatTable::Loaded(std::move(loaded), 1);
}

} // namespace

ParseResult ParseDiary(std::span<const std::uint8_t> bytes)
{
    return ParseDiary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

ParseResult ParseDiary(std::vector<std::uint8_t> &&image)
{
    ParseResult result;
    auto loaded = std::make_shared<LoadedDiary>();
    loaded->Image = std::move(image);
    result.Status = HeaderStatus(loaded->Image);
    if (result.Status != ParseStatus::Ok)
        return result;
    // A record is found by its 31-bit offset in the image.
    if (loaded->Image.size() >= EntryTable::kLoadedEmpty) {
        result.Status = ParseStatus::TooLarge;
        return result;
    }
    RecordWalk walk(*loaded);
    walk.Walk();
    walk.Finish(result.Diary, std::move(loaded));
    if (result.Diary.Entries.size() > EntryTable::kMaxRecords)
        result = ParseResult{ParseStatus::TooLarge, {}};
    return result;
}

namespace {

// The first link whose record is not below `index`; from the walk's place that is its very
// link when the walk goes record by record.
std::vector<LoadedDiary::RepeatLink>::const_iterator FindLink(const std::vector<LoadedDiary::RepeatLink> &links,
                                                             std::uint32_t index, std::size_t *walk)
{
    auto first = links.begin();
    // The links before the walk's place must all be below `index` for the search to skip them.
    if (walk != nullptr && *walk <= links.size() && (*walk == 0 || links[*walk - 1].Record < index)) {
        first += static_cast<std::ptrdiff_t>(*walk);
        if (first != links.end() && first->Record < index)
            first = std::lower_bound(first, links.end(), index, [](const LoadedDiary::RepeatLink &l, std::uint32_t i) {
                return l.Record < i;
            });
    } else {
        first = std::lower_bound(links.begin(), links.end(), index,
                                 [](const LoadedDiary::RepeatLink &l, std::uint32_t i) { return l.Record < i; });
    }
    // The next record of the walk is past this one's link.
    if (walk != nullptr)
        *walk = static_cast<std::size_t>(first - links.begin()) + (first != links.end() && first->Record == index);
    return first;
}

} // namespace

namespace {

// The repeat record linked to the repeating entry `index`, read into `repeat`, and its dates, a
// view into the loaded diary's array; no dates when the entry has no link.
std::span<const std::uint16_t> LinkedRepeat(const LoadedDiary &loaded, std::uint32_t index, std::size_t *walk,
                                            RepeatBlock &repeat)
{
    const auto &links = loaded.RepeatLinks;
    const auto link = FindLink(links, index, walk);
    if (link == links.end() || link->Record != index)
        return {};
    const std::span<const std::uint8_t> bytes(loaded.Image);
    RecordCursor repeatData = RecordData(bytes, link->Offset, RecordWord(bytes, link->Offset));
    const std::size_t count = ReadRepeatFields(repeat, repeatData);
    return {loaded.Dates.get() + link->DatesAt, count};
}

} // namespace

DiaryEntry DecodeLoadedRecord(const LoadedDiary &loaded, std::uint32_t offset, std::uint32_t index, std::size_t *walk)
{
    const std::span<const std::uint8_t> bytes(loaded.Image);
    const std::uint16_t word = RecordWord(bytes, offset);
    const std::uint8_t type = static_cast<std::uint8_t>(word >> 12);
    RecordCursor in = RecordData(bytes, offset, word);
    DiaryEntry entry;
    entry.ItemType = type;
    entry.AlarmArmed = 1;
    if (type < kTimed || type > kTodo) {
        entry.MemoText = TextViews::Raw(in.Bytes(word & 0x0FFF));
        return entry;
    }
    entry.FilePos = offset;
    entry.RecordIndex = index;
    TextViews texts;
    ReadEntry(entry, in, texts);
    if (!entry.Repeats())
        return entry;
    RepeatBlock &into = entry.RepeatInfo;
    const std::span<const std::uint16_t> dates = LinkedRepeat(loaded, index, walk, into);
    into.Exceptions = ArenaVector<std::uint16_t>::Borrow(dates.data(), dates.size());
    return entry;
}

std::span<const std::uint16_t> DecodeLoadedDisabledDates(const LoadedDiary &loaded, std::uint32_t offset,
                                                        std::uint32_t index)
{
    const std::span<const std::uint8_t> bytes(loaded.Image);
    const std::uint16_t word = RecordWord(bytes, offset);
    const std::uint8_t type = static_cast<std::uint8_t>(word >> 12);
    if (type < kTimed || type > kTodo)
        return {};
    // Only a repeating entry has its repeat record's dates: the same test as Repeats().
    RecordCursor in = RecordData(bytes, offset, word);
    in.Skip(kEntryFlagsOffset);
    if ((in.U8() & 1U) != 0)
        return {};
    RepeatBlock repeat;
    return LinkedRepeat(loaded, index, nullptr, repeat);
}

RecordLineFields DecodeLoadedLineFields(const LoadedDiary &loaded, std::uint32_t offset)
{
    const std::span<const std::uint8_t> bytes(loaded.Image);
    const std::uint16_t word = RecordWord(bytes, offset);
    const std::uint8_t type = static_cast<std::uint8_t>(word >> 12);
    RecordLineFields fields;
    fields.ItemType = type;
    if (type < kTimed || type > kTodo)
        return fields;
    // The same reads as ReadEntry's, up to the text.
    RecordCursor in = RecordData(bytes, offset, word);
    in.U16(); // the date
    const std::uint16_t time = in.U16();
    if (type == kTimed)
        fields.StartTime = time;
    in.Skip(EntryBytesBeforeText(type) - 4);
    const std::uint8_t textLength = in.U8();
    fields.ItemText = in.Bytes(textLength);
    return fields;
}

RepeatBlock DecodeLoadedRepeat(const LoadedDiary &loaded, std::uint32_t offset)
{
    const std::span<const std::uint8_t> bytes(loaded.Image);
    RecordCursor in = RecordData(bytes, offset, RecordWord(bytes, offset));
    RepeatBlock repeat;
    const std::size_t count = ReadRepeatFields(repeat, in);
    std::vector<std::uint16_t> dates(count);
    for (std::uint16_t &date : dates)
        date = in.U16();
    repeat.Exceptions.assign(dates.begin(), dates.end());
    return repeat;
}

void InstallDiary(DiaryStore &store, ParsedDiary &&diary)
{
    store.Entries = std::move(diary.Entries);
    store.RepeatRecords = std::move(diary.RepeatRecords);
    store.TodoListNames = std::move(diary.TodoListNames);
    store.Defaults = std::move(diary.Defaults);
    store.DefaultsLoaded = diary.DefaultsLoaded;
}

} // namespace tessaryn
