#include "data/diary_writer.h"

#include "data/char_translation.h"
#include "data/diary_format.h"

#include <algorithm>
#include <iterator>

namespace tessaryn {

namespace {

class ImageWriter {
public:
    explicit ImageWriter(std::vector<std::uint8_t> &out) : out_(out) {}

    void U8(std::uint8_t value) { out_.push_back(value); }
    void U16(std::uint16_t value)
    {
        out_.push_back(static_cast<std::uint8_t>(value));
        out_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value)
    {
        U16(static_cast<std::uint16_t>(value));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void Raw(std::string_view bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void Translated(std::string_view text)
    {
        const std::size_t start = out_.size();
        out_.insert(out_.end(), text.begin(), text.end());
        MemoryToFileInPlace(out_.data() + start, text.size());
    }

    // Starts a record: reserves its word and returns the word's offset.
    std::size_t Begin()
    {
        const std::size_t at = out_.size();
        U16(0);
        return at;
    }
    // Completes the record begun at `at`; false when its data is too long for the layout.
    bool End(std::size_t at, std::uint8_t type, std::size_t &length)
    {
        length = out_.size() - at - 2;
        if (length > kMaxRecordData)
            return false;
        const auto word = static_cast<std::uint16_t>((type << 12) | length);
        out_[at] = static_cast<std::uint8_t>(word);
        out_[at + 1] = static_cast<std::uint8_t>(word >> 8);
        return true;
    }

private:
    std::vector<std::uint8_t> &out_;
};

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
    const std::string_view text = std::string_view(e.ItemText).substr(0, 255);
    w.U8(static_cast<std::uint8_t>(text.size()));
    w.Translated(text);
    if (e.HasAlarm()) {
        // The reader always takes 8 sound bytes, so exactly 8 are written.
        std::string sound = e.AlarmSound.substr(0, 8);
        sound.resize(8, '\0');
        w.U16(e.AlarmOffset);
        w.U8(8);
        w.Raw(sound);
    }
    if (e.HasMemo()) {
        const std::string_view memo = std::string_view(e.MemoText).substr(0, 0xFFFF);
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
    std::string rules = r.RepeatDays.substr(0, RuleByteCount(r.RepeatKind));
    rules.resize(RuleByteCount(r.RepeatKind), '\0');
    w.Raw(rules);
    w.U32(owner);
    for (auto it = r.Exceptions.rbegin(); it != r.Exceptions.rend(); ++it)
        w.U16(*it);
}

} // namespace

BuildResult BuildDiaryImage(const std::vector<DiaryEntry> &entries)
{
    BuildResult result;
    std::vector<std::uint8_t> &out = result.Bytes;
    std::size_t estimate = kHeaderSize;
    for (const DiaryEntry &e : entries)
        estimate += 40 + e.ItemText.size() + e.MemoText.size() + (e.Repeats() ? 16 + 2 * e.RepeatInfo.Exceptions.size() : 0);
    out.reserve(estimate);

    static constexpr std::uint8_t kHeader[kHeaderSize] = {'I', 'v', 'a', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'T',
                                                          'y', 'p', 'e', '*', 0x00, 0x0F, 0x10, 0x20, 0x00};
    out.assign(std::begin(kHeader), std::end(kHeader));

    ImageWriter w(out);
    auto fail = [&](const DiaryEntry &e, std::size_t length) {
        result.Bytes.clear();
        result.Error = BuildError{e.RecordIndex, e.IsEntry() ? e.ItemText.str() : std::string(), length};
        return result;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DiaryEntry &e = entries[i];
        std::size_t length = 0;
        if (e.IsEntry()) {
            const std::size_t at = w.Begin();
            WriteEntry(w, e);
            if (!w.End(at, e.ItemType, length))
                return fail(e, length);
            if (e.Repeats()) {
                const std::size_t repeatAt = w.Begin();
                WriteRepeat(w, e, static_cast<std::uint32_t>(at));
                if (!w.End(repeatAt, kRepeatRecord, length))
                    return fail(e, length);
            }
        } else if (e.ItemType >= 6 && e.ItemType <= 14) {
            const std::size_t at = w.Begin();
            w.Raw(e.MemoText);
            if (!w.End(at, e.ItemType, length)) {
                DiaryEntry named = e;
                named.RecordIndex = static_cast<std::uint32_t>(i);
                return fail(named, length);
            }
        }
    }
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
