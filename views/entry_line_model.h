#pragma once
// The lines of an entry list as a Qt model: what the listing gave for each line, kept in one
// vector. A line's shown and spoken texts are made when a view asks for them, not when it is
// added, so a list of many lines costs only what it holds.

#include "data/diary_types.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace tessaryn::views {

// A list line: its text (Windows-1252, with the time prefix for timed lines) and its DayItem.
struct EntryLineItem {
    std::string Line;
    DayItem Item;

    // The line's text as the list shows it.
    QString Text() const;
};

class EntryLineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Appends a line at the end.
    void Append(std::string line, DayItem item);
    // Puts `lines` in place of every line, sorted by their text (LineTextLess) with lines of
    // equal text in the order given, and tells the views once.
    void Assign(std::vector<EntryLineItem> lines);
    // Removes every line.
    void Clear();
    // The line at `row`, or nullptr when there is none.
    const EntryLineItem *Line(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<EntryLineItem> lines_;
};

// What a line says to a screen reader: the time range of a timed entry in place of its start
// alone, the note, then each picture by what it means.
QString SpokenLine(const std::string &line, const DayItem &item);

} // namespace tessaryn::views
