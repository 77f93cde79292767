#pragma once
// The lines of an entry list as a Qt model: the record of each line the listing gave, four
// bytes a line. A line's text, icons and spoken text are made when a view first asks for
// them, so a list of many lines costs little more than its records, and only the lines
// drawn are ever made.

#include "data/diary_types.h"
#include "data/entry_table.h"
#include "engine/day_listing.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaryn::views {

// A list line: its text (Windows-1252, with the time prefix for timed lines) and its DayItem.
struct EntryLineItem {
    std::string Line;
    DayItem Item;

    // The line's text as the list shows it.
    QString Text() const;
};

// Where the lines of one list are finished from: what the listing read and listed them for.
// Every line of a list shares it.
struct LineSource {
    const EntryTable *Entries = nullptr; // the session's table, which outlives the views
    ListContext Context;
    ListTarget Target;
    std::int32_t Day = 0;
    LineList List = LineList::DayTimed;
};

// Gathers the lines a listing gives one list: the source, and each line's record.
struct ListedLines {
    // Keeps `line`, listed from `entries` with `context`; the first line gives the source (the
    // context copied).
    void Add(const EntryTable &entries, const ListContext &context, const ListedLine &line);

    LineSource Source;
    std::vector<std::uint32_t> Records;
};

// A sink that gathers the listing's lines into ListedLines of its own.
class ListedLinesSink : public ListingSink {
public:
    void BeginList(const EntryTable &entries, const ListContext &context) final
    {
        entries_ = &entries;
        context_ = &context;
    }

protected:
    // Adds `line` of the current list to `lines`.
    void Keep(ListedLines &lines, const ListedLine &line) const { lines.Add(*entries_, *context_, line); }

private:
    // The current list's, held only while the listing runs.
    const EntryTable *entries_ = nullptr;
    const ListContext *context_ = nullptr;
};

class EntryLineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Puts `lines` in place of every line, sorted by their text (LineTextLess) with lines of
    // equal text in the order given, and tells the views once. A line keeps only its record;
    // its text and DayItem are made the first time it is asked for.
    void Assign(ListedLines lines);
    // Removes every line.
    void Clear();
    // The line at `row`, or nullptr when there is none. The line is kept until the lines change.
    const EntryLineItem *Line(int row) const;
    // The line at `row` made anew and not kept (an empty one when there is none): for a walk
    // over every line that need not hold them all.
    EntryLineItem MakeLine(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    LineSource source_;
    std::vector<std::uint32_t> records_; // each row's record, in the list's order
    // The lines made so far, by row; a node map, so a line handed out stays where it is.
    mutable std::unordered_map<int, EntryLineItem> made_;
};

// What a line says to a screen reader: the time range of a timed entry in place of its start
// alone, the note, then each picture by what it means.
QString SpokenLine(const std::string &line, const DayItem &item);

} // namespace tessaryn::views
