#include "data/diary_writer.h"

#include "data/char_translation.h"
#include "data/diary_format.h"
#include "data/loaded_diary.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tessaryn {

namespace {

// Writes into a buffer without a check per byte: Ensure makes room for each record first.
class ImageWriter {
public:
    ImageWriter(std::vector<std::uint8_t> &out, std::size_t from) : out_(out), image_(out.data()), at_(image_ + from) {}

    // Room for n more bytes; grows the buffer when it is short.
    void Ensure(std::size_t n)
    {
        const auto used = static_cast<std::size_t>(at_ - image_);
        if (out_.size() - used >= n)
            return;
        // A step at a time within what is reserved: the bytes a resize clears are then written
        // while they are still in the cache, where clearing the whole image at once would
        // have run through memory ahead of the writes. Past the reserve the vector doubles.
        out_.resize(std::max(std::min(out_.size() + kStep, out_.capacity()), used + n));
        image_ = out_.data();
        at_ = image_ + used;
    }
    // Cuts the buffer to what was written.
    void Finish() { out_.resize(static_cast<std::size_t>(at_ - image_)); }
    // The offset the next byte gets.
    std::size_t Position() const { return static_cast<std::size_t>(at_ - image_); }
    // The next n bytes, for the caller to fill; Ensure made room for them.
    std::uint8_t *Take(std::size_t n)
    {
        std::uint8_t *at = at_;
        at_ += n;
        return at;
    }

    void U8(std::uint8_t value) { *at_++ = value; }
    void U16(std::uint16_t value)
    {
        at_[0] = static_cast<std::uint8_t>(value);
        at_[1] = static_cast<std::uint8_t>(value >> 8);
        at_ += 2;
    }
    void U32(std::uint32_t value)
    {
        U16(static_cast<std::uint16_t>(value));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void Raw(std::string_view bytes)
    {
        if (!bytes.empty())
            std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    void Translated(std::string_view text)
    {
        MemoryToFileCopy(reinterpret_cast<const std::uint8_t *>(text.data()), at_, text.size());
        at_ += text.size();
    }
    // Starts a record: leaves room for its word and returns the record's offset.
    std::uint32_t Begin()
    {
        const auto at = static_cast<std::uint32_t>(at_ - image_);
        at_ += 2;
        return at;
    }
    // Completes the record begun at `at` with its word: the type and the data written since.
    void End(std::uint32_t at, std::uint8_t type)
    {
        const auto length = static_cast<std::size_t>(at_ - image_) - at - 2;
        const auto word = static_cast<std::uint16_t>((type << 12) | length);
        image_[at] = static_cast<std::uint8_t>(word);
        image_[at + 1] = static_cast<std::uint8_t>(word >> 8);
    }

private:
    static constexpr std::size_t kStep = 64 * 1024;

    std::vector<std::uint8_t> &out_;
    std::uint8_t *image_;
    std::uint8_t *at_;
};

std::string_view WrittenText(const DiaryEntry &e) { return std::string_view(e.ItemText).substr(0, 255); }
std::string_view WrittenMemo(const DiaryEntry &e) { return std::string_view(e.MemoText).substr(0, 0xFFFF); }

// The data length of an entry's record and of its repeat record.
std::size_t EntryLength(const DiaryEntry &e)
{
    std::size_t n = EntryBytesBeforeText(e.ItemType) + 1 + WrittenText(e).size();
    if (e.HasAlarm())
        n += kAlarmFieldBytes;
    if (e.HasMemo())
        n += 2 + WrittenMemo(e).size();
    return n;
}

std::size_t RepeatLength(const DiaryEntry &e)
{
    return 5 + RuleByteCount(e.RepeatInfo.RepeatKind) + 4 + 2 * e.RepeatInfo.Exceptions.size();
}

void WriteEntry(ImageWriter &w, const DiaryEntry &e)
{
    w.U16(e.ItemDate);
    w.U16(e.ItemType == kTimed ? e.StartTime : e.SlotTime);
    w.U8(e.ItemFlags);
    w.U8(MemoryToFileByte(e.Symbol));
    if (e.ItemType == kTimed) {
        w.U16(e.Duration);
    } else if (e.ItemType == kAnniversary) {
        w.U16(e.AnniBaseYear);
        w.U8(e.AnniDisplay);
    } else if (e.ItemType == kTodo) {
        w.U16(e.DueDate);
        w.U8(e.TodoListIndex);
        w.U8(e.TodoPriority);
        w.U32(e.TodoExtra);
    }
    w.U8(e.TextStyle);
    const std::string_view text = WrittenText(e);
    w.U8(static_cast<std::uint8_t>(text.size()));
    w.Translated(text);
    if (e.HasAlarm()) {
        // The reader always takes 8 sound bytes, so exactly 8 are written.
        char sound[8] = {};
        const std::string_view stored = e.AlarmSound;
        std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), 8), sound);
        w.U16(e.AlarmOffset);
        w.U8(8);
        w.Raw(std::string_view(sound, 8));
    }
    if (e.HasMemo()) {
        const std::string_view memo = WrittenMemo(e);
        w.U16(static_cast<std::uint16_t>(memo.size()));
        w.Translated(memo);
    }
}

void WriteRepeat(ImageWriter &w, const DiaryEntry &e, std::uint32_t owner)
{
    const RepeatBlock &r = e.RepeatInfo;
    w.U8(r.RepeatKind);
    w.U8(r.RepeatInterval);
    w.U16(r.RepeatEnd);
    w.U8(e.ItemType);
    // The reader takes the rule bytes by kind, so exactly that many are written.
    char rules[8] = {};
    const std::string_view stored = r.RepeatDays;
    const std::size_t count = RuleByteCount(r.RepeatKind);
    std::copy_n(stored.begin(), std::min(stored.size(), count), rules);
    w.Raw(std::string_view(rules, count));
    w.U32(owner);
    for (auto it = r.Exceptions.rbegin(); it != r.Exceptions.rend(); ++it)
        w.U16(*it);
}

// Kept records lie each in a block of its own, their texts in others: written one after the
// other, every record would wait on memory for its fields and again for its texts. Asks for
// the fields of the record kFieldsAhead places on, and for the texts of the one kTextsAhead
// on, whose fields were asked for earlier, so both are in the cache when their turn comes.
// Inlined always: a function of prefetches alone counts as one without effect, and the
// compiler drops the call.
[[gnu::always_inline]] inline void Prefetch(const EntryTable &entries, std::size_t index)
{
    static constexpr std::size_t kFieldsAhead = 16;
    static constexpr std::size_t kTextsAhead = 8;
    if (index + kFieldsAhead < entries.size())
        if (const DiaryEntry *ahead = entries.Kept(index + kFieldsAhead)) {
            const char *at = reinterpret_cast<const char *>(ahead);
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
            __builtin_prefetch(at + sizeof(DiaryEntry) - 1);
        }
    if (index + kTextsAhead < entries.size())
        if (const DiaryEntry *ahead = entries.Kept(index + kTextsAhead)) {
            __builtin_prefetch(ahead->ItemText.data());
            __builtin_prefetch(ahead->MemoText.data());
        }
}

std::uint16_t Word(const std::uint8_t *at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// Writes the loaded records that stand in the image as the writer writes them (AsWritten) by
// copying their bytes: a run of such records that follow each other in the image
// (NextFollowsDirectly) is copied whole, then what the writer sets anew is set in the copy: the
// texts of the entries in Translated back in the file's code page, and in each repeat record
// the owner, the entry type and the dates reversed. Runs are found from the store's indices and
// the loaded diary's bits, so the image is read by the copy alone: reading each record's word
// first would wait on memory once a record.
class LoadedCopier {
public:
    LoadedCopier(ImageWriter &w, const EntryTable &entries)
        : w_(w), entries_(entries), loaded_(*entries.Loaded()), image_(loaded_.Image.data())
    {
    }

    // Record `index` of the store, whose word is at `offset`; AsWritten holds for it. Records
    // are added in ascending order of index.
    void Add(std::uint32_t index, std::uint32_t offset)
    {
        if (open_ && index == last_ + 1 && loaded_.NextFollowsDirectly[last_] && offset - begin_ < kRunBytes) {
            last_ = index;
            lastAt_ = offset;
            return;
        }
        Flush();
        open_ = true;
        first_ = last_ = index;
        begin_ = lastAt_ = offset;
    }

    // Writes the run added so far: before any other record is written, and at the end.
    void Flush()
    {
        if (!open_)
            return;
        open_ = false;
        // The run's repeat records: those of its records but the last lie inside it; the last
        // record's follows it directly or is copied after it from where it stands.
        const auto &links = loaded_.RepeatLinks;
        while (link_ < links.size() && links[link_].Record < first_)
            ++link_;
        const std::size_t firstLink = link_;
        while (link_ < links.size() && links[link_].Record <= last_)
            ++link_;
        std::size_t end = lastAt_ + RecordBytes(lastAt_);
        const LoadedDiary::RepeatLink *apart = nullptr;
        if (link_ > firstLink && links[link_ - 1].Record == last_) {
            if (links[link_ - 1].Offset == end)
                end += RecordBytes(end);
            else
                apart = &links[link_ - 1];
        }

        const std::size_t runAt = w_.Position();
        std::uint8_t *run = Copy(begin_, end);
        for (std::uint32_t i = first_; i <= last_; ++i)
            if (loaded_.Translated[i])
                TranslateTextsBack(run + (*entries_.LoadedOffset(i) - begin_));
        for (std::size_t i = firstLink; i < link_; ++i) {
            if (&links[i] == apart)
                continue;
            std::uint8_t *repeat = run + (links[i].Offset - begin_);
            // The repeat record still names its entry's offset in the image.
            const std::size_t entry = ReadU32(repeat + 2 + OwnerField(repeat)) - begin_;
            SetRepeat(repeat, static_cast<std::uint32_t>(runAt + entry), run[entry + 1] >> 4);
        }
        if (apart != nullptr) {
            std::uint8_t *repeat = Copy(apart->Offset, apart->Offset + RecordBytes(apart->Offset));
            SetRepeat(repeat, static_cast<std::uint32_t>(runAt + (lastAt_ - begin_)), image_[lastAt_ + 1] >> 4);
        }
    }

private:
    // Runs are copied at most about this long, so the copy is still in the cache when it is set right.
    static constexpr std::size_t kRunBytes = 64 * 1024;

    // The bytes of the record whose word is at `at`, word included.
    std::size_t RecordBytes(std::size_t at) const { return 2 + std::size_t{Word(image_ + at) & 0x0FFFU}; }

    static std::uint32_t ReadU32(const std::uint8_t *at)
    {
        return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
               (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
    }
    // Where the owner stands in the data of the repeat record whose word is at `at`.
    static std::size_t OwnerField(const std::uint8_t *at) { return 5 + RuleByteCount(at[2]); }

    // Copies bytes `from`..`to` of the image into the new image; returns where the copy starts.
    std::uint8_t *Copy(std::size_t from, std::size_t to)
    {
        const std::size_t n = to - from;
        w_.Ensure(n);
        std::uint8_t *copy = w_.Take(n);
        std::memcpy(copy, image_ + from, n);
        return copy;
    }

    // The texts of the entry copied to `at`, whose fields fill its record, back in the file's
    // code page.
    static void TranslateTextsBack(std::uint8_t *at)
    {
        const auto type = static_cast<std::uint8_t>(at[1] >> 4);
        std::uint8_t *data = at + 2;
        const std::uint8_t flags = data[kEntryFlagsOffset];
        std::uint8_t *text = data + EntryBytesBeforeText(type) + 1;
        const std::size_t textLength = text[-1];
        MemoryToFileInPlace(text, textLength);
        if (((flags >> kFlagNoMemo) & 1U) != 0)
            return;
        std::uint8_t *memo = text + textLength + (((flags >> kFlagNoAlarm) & 1U) != 0 ? 0 : kAlarmFieldBytes);
        MemoryToFileInPlace(memo + 2, Word(memo));
    }

    // The repeat record copied to `at`, given what WriteRepeat writes: its owner, the entry's
    // type and the dates last to first.
    static void SetRepeat(std::uint8_t *at, std::uint32_t owner, int entryType)
    {
        const std::size_t length = Word(at) & 0x0FFFU;
        std::uint8_t *data = at + 2;
        data[4] = static_cast<std::uint8_t>(entryType);
        const std::size_t ownerAt = OwnerField(at);
        for (std::size_t i = 0; i < 4; ++i)
            data[ownerAt + i] = static_cast<std::uint8_t>(owner >> (8 * i));
        std::uint8_t *first = data + ownerAt + 4;
        std::uint8_t *last = data + length - 2;
        for (; first < last; first += 2, last -= 2) {
            std::swap(first[0], last[0]);
            std::swap(first[1], last[1]);
        }
    }

    ImageWriter &w_;
    const EntryTable &entries_;
    const LoadedDiary &loaded_;
    const std::uint8_t *image_;
    // The run: records first_..last_ of the store, from the word at begin_ to the record whose
    // word is at lastAt_.
    bool open_ = false;
    std::uint32_t first_ = 0;
    std::uint32_t last_ = 0;
    std::size_t begin_ = 0;
    std::size_t lastAt_ = 0;
    std::size_t link_ = 0; // the first repeat link not yet passed
};

} // namespace

BuildResult BuildDiaryImage(const EntryTable &entries, LoadedRecords loaded)
{
    BuildResult result;
    auto fail = [&](const DiaryEntry &e, std::size_t index, std::size_t length) {
        result.Error = BuildError{e.IsEntry() ? e.RecordIndex : static_cast<std::uint32_t>(index),
                                  e.IsEntry() ? e.ItemText.str() : std::string(), length};
        result.Bytes = {}; // nothing of a failed build is handed back
        return false;
    };

    // One walk in order, which keeps no record decoded: each record's length is checked before
    // it is written, and a record too long for the layout ends the build with nothing returned.
    // A loaded file's own size is close to what is written back, so the buffer rarely grows.
    // Without one the guess is generous: reserving costs address space only, as a page is
    // taken when first written, where growing copies all written so far.
    static constexpr std::uint8_t kHeader[kHeaderSize] = {'I', 'v', 'a', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'T',
                                                          'y', 'p', 'e', '*', 0x00, 0x0F, 0x10, 0x20, 0x00};
    std::vector<std::uint8_t> &out = result.Bytes;
    const std::size_t guess = entries.Loaded() ? entries.Loaded()->Image.size() : entries.size() * 192;
    out.reserve(kHeaderSize + guess + 4096);
    out.assign(std::begin(kHeader), std::end(kHeader));
    ImageWriter w(out, kHeaderSize);
    const LoadedDiary *copyFrom = loaded == LoadedRecords::Copy ? entries.Loaded().get() : nullptr;
    std::optional<LoadedCopier> copier;
    if (copyFrom != nullptr)
        copier.emplace(w, entries);
    // Writes one record; false, with the error set, when it does not fit the layout.
    auto write = [&](const DiaryEntry &e, std::size_t index) {
        if (e.IsEntry()) {
            const std::size_t length = EntryLength(e);
            if (length > kMaxRecordData)
                return fail(e, index, length);
            const std::size_t repeat = e.Repeats() ? RepeatLength(e) : 0;
            if (repeat > kMaxRecordData)
                return fail(e, index, repeat);
            w.Ensure(2 + length + (e.Repeats() ? 2 + repeat : 0));
            const std::uint32_t at = w.Begin();
            WriteEntry(w, e);
            w.End(at, e.ItemType);
            if (e.Repeats()) {
                const std::uint32_t repeatAt = w.Begin();
                WriteRepeat(w, e, at);
                w.End(repeatAt, kRepeatRecord);
            }
        } else if (e.ItemType >= 6 && e.ItemType <= 14) {
            if (e.MemoText.size() > kMaxRecordData)
                return fail(e, index, e.MemoText.size());
            w.Ensure(2 + e.MemoText.size());
            const std::uint32_t at = w.Begin();
            w.Raw(e.MemoText);
            w.End(at, e.ItemType);
        }
        return true;
    };
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (copier) {
            const auto index = static_cast<std::uint32_t>(it.Index());
            if (const std::optional<std::uint32_t> at = entries.LoadedOffset(index); at && copyFrom->AsWritten[index]) {
                copier->Add(index, *at);
                continue;
            }
            copier->Flush();
        }
        // A kept record is written from where the table holds it, not from a view made of it.
        const DiaryEntry *kept = entries.Kept(it.Index());
        Prefetch(entries, it.Index());
        if (!(kept != nullptr ? write(*kept, it.Index()) : write(*it, it.Index())))
            return result;
    }
    if (copier)
        copier->Flush();
    w.Finish();
    return result;
}

std::string DescribeBuildError(const BuildError &error)
{
    const std::string what = error.ItemText.empty() ? "Record " + std::to_string(error.RecordIndex)
                                                    : "The entry \"" + error.ItemText + "\"";
    return what + " is too long to be saved: it needs " + std::to_string(error.DataLength) +
           " bytes and a diary record holds at most 4095. Shorten its memo or text and save again.";
}

} // namespace tessaryn
