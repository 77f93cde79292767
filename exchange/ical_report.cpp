#include "exchange/ical_report.h"

#include <utility>
#include <vector>

namespace tessaryn::exchange {

ItemReport::ItemReport(ExchangeReport &report, std::string uid, std::string summary)
    : report_(report), uid_(std::move(uid)), summary_(std::move(summary))
{
}

bool ItemReport::Skip(const std::string &why) const
{
    report_.Skipped.push_back({uid_, summary_, why});
    return false;
}

void ItemReport::Inexact(const std::string &why) const { report_.Inexact.push_back({uid_, summary_, why}); }

void ItemReport::Expanded(const std::string &why) const { report_.Expanded.push_back({uid_, summary_, why}); }

void ItemReport::AlreadyInDiary(int found) const
{
    Skip(found == 1 ? std::string("already in the diary") : std::to_string(found) + " of its entries already in the diary");
}

std::string ReportText(const ExchangeReport &report, bool import)
{
    std::string text = import ? "Entries to add: " + std::to_string(report.Done) +
                                    (report.Zone.empty() ? std::string() : " (times in " + report.Zone + ")") + "\n"
                              : "Entries exported: " + std::to_string(report.Done) + "\n";
    auto section = [&text](const char *heading, const std::vector<ReportLine> &lines) {
        if (lines.empty())
            return;
        text += std::string(heading) + " (" + std::to_string(lines.size()) + "):\n";
        for (const ReportLine &line : lines)
            text += "  " + line.Uid + "  \"" + line.Summary + "\": " + line.Reason + "\n";
    };
    section(import ? "Imported with changes" : "Not exact", report.Inexact);
    section("Expanded into single entries", report.Expanded);
    section(import ? "Skipped" : "Not exported", report.Skipped);
    return text;
}

} // namespace tessaryn::exchange
