#pragma once
// What an export or an import did, line by line, for the tool's output and the program's
// dialog. Texts are UTF-8.

#include <string>
#include <vector>

namespace tessaryn::exchange {

// One entry or field that did not cross exactly: the iCalendar UID, the entry's summary and
// why.
struct ReportLine {
    std::string Uid;
    std::string Summary;
    std::string Reason;

    bool operator==(const ReportLine &) const = default;
};

struct ExchangeReport {
    int Done = 0;                   // entries exported, or diary entries an import adds
    std::vector<ReportLine> Inexact; // crossed, but not exactly (a field dropped or changed)
    std::vector<ReportLine> Expanded; // import: a rule the diary cannot hold, as single entries
    std::vector<ReportLine> Skipped; // not crossed at all
    std::string Zone;                // import: the time zone the times were converted to

    // Whether any entry or field has a line of its own (what a refused import still shows).
    bool HasLines() const { return !Inexact.empty() || !Expanded.empty() || !Skipped.empty(); }
};

// The report as lines of text: a count line, then one line per case under its heading.
std::string ReportText(const ExchangeReport &report, bool import);

} // namespace tessaryn::exchange
