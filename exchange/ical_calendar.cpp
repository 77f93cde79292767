#include "exchange/ical_calendar.h"
#include "exchange/exchange_report.h"

#include <libical/ical.h>

#include <chrono>

namespace tessaryn::exchange {

CivilDate DateOfDay(int dayNumber)
{
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{dayNumber}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int DayOfDate(int year, int month, int day)
{
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

namespace {

void CollectErrors(icalcomponent *component, std::vector<std::string> &errors)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        // A component of a name libical does not know has no kind name: say so rather than
        // build a text from nothing.
        const char *kind = icalcomponent_kind_to_string(icalcomponent_isa(component));
        errors.push_back(std::string(kind != nullptr ? kind : "an unknown component") + ": " +
                         (text != nullptr ? text : "error"));
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        CollectErrors(c, errors);
}

} // namespace

std::vector<std::string> StrictCheck(std::string_view text)
{
    const std::string copy(text);
    icalcomponent *root = icalparser_parse_string(copy.c_str());
    if (root == nullptr)
        return {"not an iCalendar text"};
    std::vector<std::string> errors;
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT)
        errors.push_back("the text is not a VCALENDAR");
    std::vector<std::string> parseErrors;
    CollectErrors(root, parseErrors);
    errors.insert(errors.end(), parseErrors.begin(), parseErrors.end());
    // The check adds its findings as further X-LIC-ERROR properties.
    const bool restrictionsMet = icalcomponent_check_restrictions(root) != 0;
    std::vector<std::string> all;
    CollectErrors(root, all);
    for (std::size_t i = parseErrors.size(); i < all.size(); ++i)
        errors.push_back(all[i]);
    if (!restrictionsMet && all.size() == parseErrors.size())
        errors.push_back("icalcomponent_check_restrictions refused the calendar");
    icalcomponent_free(root);
    return errors;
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
