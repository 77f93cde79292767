#include "views/entry_line_model.h"

#include "engine/line_text.h"
#include "platform/ansi_qstring.h"

#include <algorithm>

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

// A line as the sort sees it: its sort key in one buffer of all the lines' keys, the key's
// first eight bytes as a number (which settle most comparisons alone), and its text in two
// parts (views into the table and the prefixes) for lines whose keys are the same.
struct SortedLine {
    std::uint64_t Head;
    std::uint32_t KeyAt;
    std::uint32_t KeySize;
    std::uint32_t Record;
    std::uint32_t Given; // where the listing gave it
    SplitLineText Text;
};

// The key's first eight bytes, zero-padded, big-endian: numbers that differ order as the keys do.
std::uint64_t HeadOf(std::string_view key)
{
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
    return head;
}

// The rows of `records` in the order of their texts, lines of the same text as given.
std::vector<std::uint32_t> SortedRecords(const LineSource &source, std::vector<std::uint32_t> records)
{
    if (records.size() < 2 || source.Entries == nullptr)
        return records;
    const EntryTable &entries = *source.Entries;
    // A line's prefix depends only on its type and start time, and a list's lines share a few.
    std::unordered_map<std::int32_t, std::string> prefixes;
    std::vector<SortedLine> lines;
    lines.reserve(records.size());
    std::string keys;
    keys.reserve(records.size() * 24); // a time prefix and a short text
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const std::uint32_t record = records[i];
        SplitLineText text;
        if (record < entries.size()) {
            const RecordLineFields e = entries.LineFields(record);
            const std::int32_t prefixKey = e.ItemType == kTimed ? e.StartTime : -1;
            auto [at, added] = prefixes.try_emplace(prefixKey);
            if (added)
                at->second = LinePrefix(e.ItemType, e.StartTime, source.List, source.Context);
            text = {at->second, e.ItemText};
        }
        const std::size_t keyAt = keys.size();
        AppendLineSortKey(text, keys);
        lines.push_back({HeadOf(std::string_view(keys).substr(keyAt)), static_cast<std::uint32_t>(keyAt),
                         static_cast<std::uint32_t>(keys.size() - keyAt), record, i, text});
    }
    const std::string_view all(keys);
    std::sort(lines.begin(), lines.end(), [all](const SortedLine &a, const SortedLine &b) {
        if (a.Head != b.Head)
            return a.Head < b.Head;
        if (const int c = all.substr(a.KeyAt, a.KeySize).compare(all.substr(b.KeyAt, b.KeySize)); c != 0)
            return c < 0;
        if (const int c = CompareLineTexts(a.Text, b.Text); c != 0)
            return c < 0;
        return a.Given < b.Given;
    });
    for (std::size_t i = 0; i < lines.size(); ++i)
        records[i] = lines[i].Record;
    return records;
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
