#include "app/result_list.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace tessaryn::app {

void SetUpResultList(QTreeWidget &list, const QStringList &headers, std::array<int, 2> widths)
{
    list.setColumnCount(3);
    list.setHeaderLabels(headers);
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setAllColumnsShowFocus(true);
    list.header()->setSectionsMovable(false);
    list.setColumnWidth(0, widths[0]);
    list.setColumnWidth(1, widths[1]);
}

} // namespace tessaryn::app
