#include "views/entry_line_model.h"

#include "engine/line_text.h"
#include "platform/ansi_qstring.h"

#include <algorithm>
#include <numeric>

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

void EntryLineModel::Append(std::string line, DayItem item)
{
    const int row = static_cast<int>(lines_.size());
    beginInsertRows({}, row, row);
    lines_.push_back({std::move(line), std::move(item)});
    endInsertRows();
}

void EntryLineModel::Assign(std::vector<EntryLineItem> lines)
{
    // The order is found on the line numbers, which move cheaply, and on keys folded once for
    // each line rather than at every comparison.
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const EntryLineItem &line : lines)
        keys.push_back(LineSortKey(line.Line));
    std::vector<std::uint32_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return lines[a].Line < lines[b].Line;
    });
    beginResetModel();
    lines_.clear();
    lines_.reserve(lines.size());
    for (std::uint32_t i : order)
        lines_.push_back(std::move(lines[i]));
    endResetModel();
}

void EntryLineModel::Clear()
{
    beginResetModel();
    lines_.clear();
    endResetModel();
}

const EntryLineItem *EntryLineModel::Line(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < lines_.size() ? &lines_[static_cast<std::size_t>(row)] : nullptr;
}

int EntryLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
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
