#pragma once
// What the calendars the program draws share as tables for a screen reader: one day is
// selected at a time, never a whole row or column, and the table has no caption or summary.

#include <QAccessibleInterface>

namespace tessaryn::platform {

class DayTableInterface : public QAccessibleTableInterface {
public:
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
};

} // namespace tessaryn::platform
