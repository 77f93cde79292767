#include "engine/line_text.h"

#include "data/bits.h"
#include "data/date_rules.h"
#include "data/minutes_text.h"
#include "engine/repeat_rules.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tessaryn {

namespace {

std::string AnniversaryNote(const DiaryEntry &e, int calendarYear)
{
    if (e.AnniBaseYear == 0)
        return {};
    const std::string base = TestBit(e.AnniDisplay, 0) ? std::to_string(e.AnniBaseYear) : "";
    const std::string years =
        TestBit(e.AnniDisplay, 1) ? std::to_string(std::max(0, calendarYear - e.AnniBaseYear)) + " years" : "";
    if (!base.empty() && !years.empty())
        return " (" + base + "," + years + ")";
    if (!(base + years).empty())
        return " (" + base + years + ")";
    return {};
}

std::string TodoNote(const DiaryEntry &e, int d, ListTarget target, const ListContext &context)
{
    const int today = context.Today;
    const int ref = target.Kind == TargetKind::TodoList ? today : d;
    if (!e.IsActive())
        return RelativeDayText(e.ItemDate, today, e.TodoPriority, *context.Locale);
    if (e.Repeats()) {
        const int x = TodoOccurrence(e, ref);
        return x <= 0 ? "?" : RelativeDayText(x, today, e.TodoPriority, *context.Locale);
    }
    if (e.ItemDate != kNoDate)
        return RelativeDayText(e.DueDate, today, e.TodoPriority, *context.Locale);
    return {};
}

unsigned char FoldCase(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Windows-1252 lower-case letters: scaron, oe, zcaron, ydiaeresis and 0xE0..0xFE but 0xF7.
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: break;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    return c;
}

} // namespace

DayItem FillDayItem(const DiaryEntry &e, int d, ListTarget target, const ListContext &context)
{
    DayItem item;
    item.EntryIndex = static_cast<std::int32_t>(e.RecordIndex);
    item.EntryType = e.ItemType;
    item.LineFlags = e.ItemFlags;
    item.LineStyle = e.TextStyle;

    if (e.ItemType == kAnniversary) {
        item.TypeImage = IconId::Candle;
    } else if (e.ItemType == kTodo) {
        const int priority = (e.TodoPriority & 15) + 1;
        item.TypeImage = priority <= 9 ? PriorityIcon(priority) : IconId::Clear;
    }
    item.RepeatImage = !TestBit(e.ItemFlags, kFlagNoRepeat) ? IconId::Chevron : IconId::Clear;
    if (!TestBit(e.ItemFlags, kFlagActive))
        item.RepeatImage = IconId::Crossed;
    item.MemoImage = !TestBit(e.ItemFlags, kFlagNoMemo) ? IconId::Memo : IconId::Clear;
    item.AlarmImage = !TestBit(e.ItemFlags, kFlagNoAlarm) ? IconId::Bell : IconId::Clear;

    switch (e.ItemType) {
    case kTimed:
        // An entry that runs past midnight ends on the next day's clock ("21:00-01:00"), not at a
        // time no clock shows; a start outside the day is shown as the file has it.
        item.LineNote = MinutesToText(e.StartTime, *context.Locale);
        item.LineNote += '-';
        item.LineNote += MinutesToText(static_cast<std::uint16_t>(e.StartTime < 1440 ? (e.StartTime + e.Duration) % 1440
                                                                                     : e.StartTime + e.Duration),
                                       *context.Locale);
        item.LineNote += ' ';
        break;
    case kAnniversary:
        item.LineNote = AnniversaryNote(e, context.CalendarYear);
        break;
    case kTodo:
        item.LineNote = TodoNote(e, d, target, context);
        break;
    default:
        break;
    }
    return item;
}

std::string RelativeDayText(int day, int today, std::uint8_t modeByte, const LocaleFormat &locale)
{
    const int d = day - today;
    const auto date = DayNumberToDate(static_cast<std::uint16_t>(std::clamp(day, 0, 0xFFFF)));
    switch (modeByte >> 4) {
    case 0:
        if (std::abs(d) > 7)
            return "(" + locale.ShortDate(date) + ")";
        if (d == -1)
            return "(Yesterday)";
        if (d == 0)
            return "(Today)";
        if (d == 1)
            return "(Tomorrow)";
        return (d > 0 ? "(next " : "(last ") + locale.ShortDayName(MondayWeekday(date)) + ")";
    case 1:
        return "(" + locale.ShortDate(date) + ")";
    case 2:
        return "(" + std::to_string(d) + (std::abs(d) == 1 ? " day)" : " days)");
    default:
        return {};
    }
}

FontStyle LineFontStyle(const DayItem &item)
{
    FontStyle style;
    style.Bold = TestBit(item.LineStyle, kStyleBold);
    style.Underline = TestBit(item.LineStyle, kStyleUnderline);
    style.Italic = TestBit(item.LineStyle, kStyleItalic);
    style.StrikeOut = !TestBit(item.LineFlags, kFlagActive);
    return style;
}

bool LineTextLess(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldCase(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

namespace {

// The byte at `i` of the joined text.
unsigned char ByteAt(const SplitLineText &text, std::size_t i)
{
    return static_cast<unsigned char>(i < text.Head.size() ? text.Head[i] : text.Rest[i - text.Head.size()]);
}

} // namespace

int CompareLineTexts(const SplitLineText &a, const SplitLineText &b)
{
    const std::size_t aSize = a.Head.size() + a.Rest.size();
    const std::size_t bSize = b.Head.size() + b.Rest.size();
    const std::size_t n = std::min(aSize, bSize);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldCase(ByteAt(a, i));
        const unsigned char y = FoldCase(ByteAt(b, i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (aSize != bSize)
        return aSize < bSize ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (ByteAt(a, i) != ByteAt(b, i))
            return ByteAt(a, i) < ByteAt(b, i) ? -1 : 1;
    return 0;
}

void AppendLineSortKey(const SplitLineText &text, std::string &keys)
{
    static const std::array<unsigned char, 256> kFolded = [] {
        std::array<unsigned char, 256> folded{};
        for (int c = 0; c < 256; ++c)
            folded[static_cast<std::size_t>(c)] = FoldCase(static_cast<unsigned char>(c));
        return folded;
    }();
    const std::size_t at = keys.size();
    keys.resize(at + text.Head.size() + text.Rest.size());
    char *out = keys.data() + at;
    for (const std::string_view part : {text.Head, text.Rest})
        for (const char c : part)
            *out++ = static_cast<char>(kFolded[static_cast<unsigned char>(c)]);
}

std::optional<int> UpdateListExtent(std::uint16_t &widest, std::uint16_t width, int index, int lineCount)
{
    if (index == 0)
        widest = 0;
    widest = std::max(widest, width);
    if (index == lineCount - 1)
        return widest;
    return std::nullopt;
}

} // namespace tessaryn
