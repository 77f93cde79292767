#include "views/entry_line_model.h"

#include "engine/line_text.h"
#include "platform/ansi_qstring.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace tessaryn::views {

QString EntryLineItem::Text() const { return platform::FromAnsi(Line); }

QString SpokenLine(const std::string &line, const DayItem &item)
{
    QString text = platform::FromAnsi(line).trimmed();
    const QString note = platform::FromAnsi(item.LineNote).trimmed();
    if (item.EntryType == kTimed && !note.isEmpty()) {
        // "19:00 Christmas Eve dinner" with the note "19:00-22:00": the range, then the text.
        const qsizetype space = text.indexOf(' ');
        if (space > 0 && note.startsWith(text.left(space)))
            text = text.mid(space + 1);
        text = note + " " + text;
    } else if (!note.isEmpty()) {
        text += " " + note;
    }
    QStringList marks;
    switch (item.TypeImage) {
    case IconId::Candle: marks << "anniversary"; break;
    case IconId::Crossed: marks << "crossed out"; break;
    case IconId::Clear: case IconId::Bell: case IconId::Chevron: case IconId::Memo: break;
    default: marks << QString("priority %1").arg(static_cast<int>(item.TypeImage) - static_cast<int>(IconId::Priority1) + 1);
    }
    if (item.AlarmImage == IconId::Bell)
        marks << "alarm";
    if (item.RepeatImage == IconId::Chevron)
        marks << "repeats";
    if (item.MemoImage == IconId::Memo)
        marks << "memo";
    if (LineFontStyle(item).StrikeOut && !marks.contains("crossed out"))
        marks << "crossed out";
    return marks.isEmpty() ? text : text + ", " + marks.join(", ");
}

void ListedLines::Add(const EntryTable &entries, const ListContext &context, const ListedLine &line)
{
    if (Records.empty()) {
        Source.Entries = &entries;
        Source.Context = context;
        Source.Target = line.Target;
        Source.Day = line.Day;
        Source.List = line.List;
    }
    Records.push_back(line.Record);
}

namespace {

ListedLine ListedAt(const LineSource &source, std::uint32_t record)
{
    ListedLine line;
    line.Record = record;
    line.Day = source.Day;
    line.Target = source.Target;
    line.List = source.List;
    return line;
}

// A line as the sort sees it, small so that the sort moves little: the first bytes of its sort
// key as numbers (which settle most comparisons alone) and where the listing gave it. Lines
// whose keys begin the same are told apart by their texts.
struct SortedLine {
    std::uint64_t Head0;
    std::uint64_t Head1;
    std::uint32_t Head2;
    std::uint32_t Given;
};

constexpr std::size_t kHeadBytes = 20;

// Each byte as sort keys hold it, folded as AppendLineSortKey folds it.
const std::array<unsigned char, 256> &FoldedBytes()
{
    static const std::array<unsigned char, 256> folded = [] {
        std::string bytes(256, '\0');
        for (std::size_t c = 0; c < bytes.size(); ++c)
            bytes[c] = static_cast<char>(c);
        std::string key;
        AppendLineSortKey({bytes, {}}, key);
        std::array<unsigned char, 256> table{};
        for (std::size_t c = 0; c < table.size(); ++c)
            table[c] = static_cast<unsigned char>(key[c]);
        return table;
    }();
    return folded;
}

// The line at `given` whose head is `lead` then the sort key of `text`, the first kHeadBytes of
// them, zero-padded and big-endian: heads that differ order as the keys do. Only those bytes are
// folded.
inline SortedLine HeadOf(std::string_view lead, const SplitLineText &text, std::uint32_t given)
{
    const std::array<unsigned char, 256> &folded = FoldedBytes();
    unsigned char bytes[kHeadBytes] = {};
    std::size_t at = std::min(lead.size(), kHeadBytes);
    std::copy_n(lead.data(), at, bytes);
    for (const std::string_view part : {text.Head, text.Rest}) {
        const std::size_t n = std::min(part.size(), kHeadBytes - at);
        for (std::size_t i = 0; i < n; ++i)
            bytes[at + i] = folded[static_cast<unsigned char>(part[i])];
        at += n;
    }
    const auto word = [&bytes](std::size_t from, std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | bytes[from + i];
        return value;
    };
    return {word(0, 8), word(8, 8), static_cast<std::uint32_t>(word(16, 4)), given};
}

// The prefixes of a list's lines, each made once: a line's prefix depends only on its type and
// start time, and a list's lines share a few.
class LinePrefixes {
public:
    explicit LinePrefixes(const LineSource &source) : source_(source) {}

    // The number of the prefix of a line of `type` starting at `startTime`.
    std::uint32_t Of(std::uint8_t type, std::uint16_t startTime)
    {
        // Numbered by the start time of a timed line, one of the day's minutes unless damaged.
        const std::size_t key = type == kTimed ? startTime : kMinutes;
        if (key < numbers_.size()) {
            std::uint32_t &number = numbers_[key];
            if (number == kNone)
                number = Add(type, startTime);
            return number;
        }
        const auto [at, added] = damaged_.try_emplace(startTime, 0);
        if (added)
            at->second = Add(type, startTime);
        return at->second;
    }
    const std::string &Text(std::uint32_t number) const { return texts_[number]; }

    // Each prefix's rank in the order of their sort keys, equal keys of equal rank, when no
    // prefix's key begins another's (the prefixes of one list are mostly times of one width).
    // Then two lines of different prefixes order as their prefixes do, whatever follows, and
    // a line's key may lead with its prefix's rank in place of the prefix. Nothing otherwise.
    std::optional<std::vector<std::uint16_t>> Ranks() const
    {
        std::vector<std::string> keys(texts_.size());
        std::vector<std::uint32_t> order(texts_.size());
        for (std::uint32_t i = 0; i < texts_.size(); ++i) {
            AppendLineSortKey({texts_[i], {}}, keys[i]);
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
        std::vector<std::uint16_t> ranks(texts_.size());
        std::uint16_t rank = 0;
        for (std::size_t i = 1; i < order.size(); ++i) {
            const std::string &before = keys[order[i - 1]];
            const std::string &key = keys[order[i]];
            if (key == before) {
                ranks[order[i]] = rank;
                continue;
            }
            // Sorted, a key that begins another comes just before it or before one that also does.
            if (key.starts_with(before) || rank == 0xFFFF)
                return std::nullopt;
            ranks[order[i]] = ++rank;
        }
        return ranks;
    }

private:
    static constexpr std::size_t kMinutes = 24 * 60;
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::uint32_t Add(std::uint8_t type, std::uint16_t startTime)
    {
        texts_.push_back(LinePrefix(type, startTime, source_.List, source_.Context));
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }

    const LineSource &source_;
    // By start time, and last the number of every line not timed.
    std::vector<std::uint32_t> numbers_ = std::vector<std::uint32_t>(kMinutes + 1, kNone);
    std::unordered_map<std::uint16_t, std::uint32_t> damaged_; // timed lines past the day's end
    std::vector<std::string> texts_;
};

// Sorts `lines` by `less`, which orders first by Head0. A long list is first put in order of the
// 16 bits of Head0 that follow those every line shares, by counting (lines of the same bits stay
// as they were), which leaves the sort many short runs in place of one long one.
template <typename Less> void SortLines(std::vector<SortedLine> &lines, const Less &less)
{
    constexpr std::size_t kCountedFrom = 4096; // below it the counts cost more than they save
    std::uint64_t differ = 0;
    for (const SortedLine &line : lines)
        differ |= line.Head0 ^ lines.front().Head0;
    if (lines.size() < kCountedFrom || differ == 0) {
        std::sort(lines.begin(), lines.end(), less);
        return;
    }
    const int shared = std::countl_zero(differ);
    const auto bucket = [shared](const SortedLine &line) { return static_cast<std::size_t>((line.Head0 << shared) >> 48); };
    std::vector<std::uint32_t> starts(std::size_t{1} << 16 | 1, 0);
    for (const SortedLine &line : lines)
        ++starts[bucket(line) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<SortedLine> counted(lines.size());
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (const SortedLine &line : lines)
        counted[next[bucket(line)]++] = line;
    for (std::size_t b = 0; b + 1 < starts.size(); ++b)
        if (starts[b + 1] - starts[b] > 1)
            std::sort(counted.begin() + starts[b], counted.begin() + starts[b + 1], less);
    lines = std::move(counted);
}

// The rows of `records` in the order of their texts, lines of the same text as given.
std::vector<std::uint32_t> SortedRecords(const LineSource &source, std::vector<std::uint32_t> records)
{
    if (records.size() < 2 || source.Entries == nullptr)
        return records;
    const EntryTable &entries = *source.Entries;
    LinePrefixes prefixes(source);
    constexpr std::uint32_t kNoPrefix = 0xFFFFFFFF; // a record out of the table: no text at all
    std::vector<std::uint32_t> prefixOf(records.size(), kNoPrefix);
    std::vector<std::string_view> textOf(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i] < entries.size()) {
            const RecordLineFields e = entries.LineFields(records[i]);
            prefixOf[i] = prefixes.Of(e.ItemType, e.StartTime);
            textOf[i] = e.ItemText;
        }
    const auto textAt = [&](std::uint32_t i) {
        return prefixOf[i] == kNoPrefix ? SplitLineText{} : SplitLineText{prefixes.Text(prefixOf[i]), textOf[i]};
    };
    const std::optional<std::vector<std::uint16_t>> ranks =
        std::find(prefixOf.begin(), prefixOf.end(), kNoPrefix) == prefixOf.end() ? prefixes.Ranks() : std::nullopt;

    std::vector<SortedLine> lines;
    lines.reserve(records.size());
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        if (ranks) {
            const std::uint16_t rank = (*ranks)[prefixOf[i]];
            const char lead[2] = {static_cast<char>(rank >> 8), static_cast<char>(rank & 0xFF)};
            lines.push_back(HeadOf({lead, 2}, {{}, textOf[i]}, i));
        } else {
            lines.push_back(HeadOf({}, textAt(i), i));
        }
    }
    // The text bytes a head holds after a rank.
    constexpr std::size_t kRankedTextBytes = kHeadBytes - 2;
    const auto less = [&](const SortedLine &a, const SortedLine &b) {
        if (a.Head0 != b.Head0)
            return a.Head0 < b.Head0;
        if (a.Head1 != b.Head1)
            return a.Head1 < b.Head1;
        if (a.Head2 != b.Head2)
            return a.Head2 < b.Head2;
        // Equal heads of two texts the heads hold whole, after the same prefix: their folded
        // bytes are the same (the shorter one ends where the other has only zeros), so the
        // shorter comes first, then the one of the lower bytes. Lists have many such lines.
        const std::string_view x = textOf[a.Given];
        const std::string_view y = textOf[b.Given];
        if (ranks && prefixOf[a.Given] == prefixOf[b.Given] && x.size() <= kRankedTextBytes &&
            y.size() <= kRankedTextBytes) {
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int c = x.compare(y); c != 0)
                return c < 0;
        } else if (const int c = CompareLineTexts(textAt(a.Given), textAt(b.Given)); c != 0) {
            return c < 0;
        }
        return a.Given < b.Given;
    };
    SortLines(lines, less);
    std::vector<std::uint32_t> sorted(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        sorted[i] = records[lines[i].Given];
    return sorted;
}

} // namespace

void EntryLineModel::Assign(ListedLines lines)
{
    std::vector<std::uint32_t> sorted = SortedRecords(lines.Source, std::move(lines.Records));
    beginResetModel();
    source_ = lines.Source;
    records_ = std::move(sorted);
    made_.clear();
    endResetModel();
}

void EntryLineModel::Clear()
{
    beginResetModel();
    records_.clear();
    made_.clear();
    endResetModel();
}

EntryLineItem EntryLineModel::MakeLine(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= records_.size() || source_.Entries == nullptr)
        return {};
    FinishedLine finished =
        FinishLine(*source_.Entries, source_.Context, ListedAt(source_, records_[static_cast<std::size_t>(row)]));
    return {std::move(finished.Text), std::move(finished.Item)};
}

const EntryLineItem *EntryLineModel::Line(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= records_.size())
        return nullptr;
    const auto [at, added] = made_.try_emplace(row);
    if (added)
        at->second = MakeLine(row);
    return &at->second;
}

int EntryLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

QVariant EntryLineModel::data(const QModelIndex &index, int role) const
{
    const EntryLineItem *line = index.isValid() ? Line(index.row()) : nullptr;
    if (line == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return line->Text();
    case Qt::AccessibleTextRole: return SpokenLine(line->Line, line->Item);
    default: return {};
    }
}

Qt::ItemFlags EntryLineModel::flags(const QModelIndex &index) const
{
    // As the lines of a plain list widget: draggable lines, drops between them.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

} // namespace tessaryn::views
