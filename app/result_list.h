#pragma once
// The lists of rows Find All shows: plain rows of three
// columns under fixed headers, the whole row selected, no tree.

#include <QStringList>

#include <array>

class QTreeWidget;

namespace tessaryn::app {

// Gives `list` three columns under `headers`, the first two `widths` wide, and the behaviour of
// a plain list of rows.
void SetUpResultList(QTreeWidget &list, const QStringList &headers, std::array<int, 2> widths);

} // namespace tessaryn::app
