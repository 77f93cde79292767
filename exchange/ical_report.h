#pragma once
// The lines an import adds to its report, for one component (or the calendar, or one of its
// time zones) at a time, each with that one's UID and summary.

#include "exchange/exchange_report.h"

#include <string>

namespace tessaryn::exchange {

class ItemReport {
public:
    ItemReport(ExchangeReport &report, std::string uid, std::string summary);

    // Says that nothing of the item was imported, and why; false, for a reading step to return.
    bool Skip(const std::string &why) const;
    // Says what of the item was changed or left out on its way into the diary.
    void Inexact(const std::string &why) const;
    // Says that the item's rule became single entries.
    void Expanded(const std::string &why) const;
    // Says that `found` (1 or more) of the entries the item gives are in the diary already.
    void AlreadyInDiary(int found) const;

private:
    ExchangeReport &report_;
    std::string uid_;
    std::string summary_;
};

} // namespace tessaryn::exchange
