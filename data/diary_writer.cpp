#include "data/diary_writer.h"

#include "data/char_translation.h"
#include "data/diary_format.h"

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

} // namespace

BuildResult BuildDiaryImage(const EntryTable &entries)
{
    BuildResult result;
    auto fail = [&](const DiaryEntry &e, std::size_t index, std::size_t length) {
        result.Error = BuildError{e.IsEntry() ? e.RecordIndex : static_cast<std::uint32_t>(index),
                                  e.IsEntry() ? e.ItemText.str() : std::string(), length};
        result.Bytes = {}; // nothing of a failed build is handed back
        return result;
    };

    // One walk in order, which keeps no record decoded: each record's length is checked before
    // it is written, and a record too long for the layout ends the build with nothing returned.
    // A loaded file's own size is close to what is written back, so the buffer rarely grows.
    static constexpr std::uint8_t kHeader[kHeaderSize] = {'I', 'v', 'a', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'T',
                                                          'y', 'p', 'e', '*', 0x00, 0x0F, 0x10, 0x20, 0x00};
    std::vector<std::uint8_t> &out = result.Bytes;
    const std::size_t guess = entries.Loaded() ? entries.Loaded()->Image.size() : entries.size() * 64;
    out.reserve(kHeaderSize + guess + 4096);
    out.assign(std::begin(kHeader), std::end(kHeader));
    ImageWriter w(out, kHeaderSize);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const DiaryEntry &e = *it;
        if (e.IsEntry()) {
            const std::size_t length = EntryLength(e);
            if (length > kMaxRecordData)
                return fail(e, it.Index(), length);
            const std::size_t repeat = e.Repeats() ? RepeatLength(e) : 0;
            if (repeat > kMaxRecordData)
                return fail(e, it.Index(), repeat);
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
                return fail(e, it.Index(), e.MemoText.size());
            w.Ensure(2 + e.MemoText.size());
            const std::uint32_t at = w.Begin();
            w.Raw(e.MemoText);
            w.End(at, e.ItemType);
        }
    }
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
