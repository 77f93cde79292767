// The calendar import of generated files in the shapes that cost most per byte: many
// VTIMEZONEs each used by one event (under names of their own, or all under one the system
// knows), one VTIMEZONE used by many events, one long line (a
// DESCRIPTION unfolded, and the same folded), and many endless weekly series in a zone whose
// clocks change on other days than the diary's. Each reports the file's bytes and its
// components as processed, so a rate that stays the same from size to size is linear time.
// The diary's zone is Europe/Berlin, the files' zones are New York's rules.

#include "exchange/ical_import.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tessaryn::exchange {
namespace {

std::string Head() { return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"; }

// A VTIMEZONE with New York's present rules, given from 1601 on as many programs write them;
// under a name the system does not know, the file's own rules are the ones read.
std::string Zone(const std::string &tzid)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
           "\r\n"
           "BEGIN:STANDARD\r\nDTSTART:16011104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
           "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:16010311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
           "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

// A timed event of an hour on a day of 2027, in the zone `tzid`; `rule` an RRULE's value or "".
std::string Event(int n, const std::string &tzid, const std::string &rule = "")
{
    const std::string day = std::to_string(10 + n % 18);
    std::string text = "BEGIN:VEVENT\r\nUID:event-" + std::to_string(n) + "@bench\r\nDTSTAMP:20270101T000000Z\r\n" +
                       "DTSTART;TZID=" + tzid + ":202703" + day + "T100000\r\nDTEND;TZID=" + tzid + ":202703" + day +
                       "T110000\r\nSUMMARY:Meeting " + std::to_string(n) + "\r\n";
    if (!rule.empty())
        text += "RRULE:" + rule + "\r\n";
    return text + "END:VEVENT\r\n";
}

std::string ManyZones(int count)
{
    std::string text = Head();
    for (int n = 0; n < count; ++n)
        text += Zone("Bench Zone " + std::to_string(n));
    for (int n = 0; n < count; ++n)
        text += Event(n, "Bench Zone " + std::to_string(n));
    return text + "END:VCALENDAR\r\n";
}

// The same, each with a TZID the system knows.
std::string ManySystemZones(int count)
{
    std::string text = Head();
    for (int n = 0; n < count; ++n)
        text += Zone("America/New_York");
    for (int n = 0; n < count; ++n)
        text += Event(n, "America/New_York");
    return text + "END:VCALENDAR\r\n";
}

std::string OneZone(int count)
{
    std::string text = Head() + Zone("Bench Zone");
    for (int n = 0; n < count; ++n)
        text += Event(n, "Bench Zone");
    return text + "END:VCALENDAR\r\n";
}

// An event whose DESCRIPTION is `bytes` long, on one line or folded every 75 octets.
std::string LongLine(int bytes, bool folded)
{
    std::string line = "DESCRIPTION:";
    while (line.size() < static_cast<std::size_t>(bytes))
        line += "all work and no play ";
    line.resize(static_cast<std::size_t>(bytes));
    std::string description;
    if (folded) {
        for (std::size_t at = 0; at < line.size(); at += 74)
            description += (at == 0 ? "" : " ") + line.substr(at, at == 0 ? 75 : 74) + "\r\n";
    } else {
        description = line + "\r\n";
    }
    return Head() +
           "BEGIN:VEVENT\r\nUID:long@bench\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270310T100000\r\n"
           "SUMMARY:Long\r\n" +
           description + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Endless weekly series in New York (the system's zone, given by the file as well).
std::string EndlessSeries(int count)
{
    std::string text = Head() + Zone("America/New_York");
    for (int n = 0; n < count; ++n)
        text += Event(n, "America/New_York", "FREQ=WEEKLY");
    return text + "END:VCALENDAR\r\n";
}

void Import(benchmark::State &state, const std::string &text, int items)
{
    ImportOptions options;
    options.Zone = "Europe/Berlin";
    std::size_t entries = 0;
    for (auto _ : state) {
        const ImportResult result = ImportCalendar(text, {}, options);
        entries = result.Entries.size();
        benchmark::DoNotOptimize(entries);
    }
    if (entries == 0)
        state.SkipWithError("nothing was imported");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ManyZones(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Import(state, ManyZones(count), count);
}

void BM_ManySystemZones(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Import(state, ManySystemZones(count), count);
}

void BM_OneZone(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Import(state, OneZone(count), count);
}

void BM_LongLineUnfolded(benchmark::State &state) { Import(state, LongLine(static_cast<int>(state.range(0)), false), 1); }

void BM_LongLineFolded(benchmark::State &state) { Import(state, LongLine(static_cast<int>(state.range(0)), true), 1); }

void BM_EndlessSeries(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    Import(state, EndlessSeries(count), count);
}

// Two sizes a factor of four apart each: quadratic time shows as a rate four times lower.
BENCHMARK(BM_ManyZones)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(BM_ManySystemZones)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(BM_OneZone)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(BM_LongLineUnfolded)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(BM_LongLineFolded)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(BM_EndlessSeries)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(0.1);

} // namespace
} // namespace tessaryn::exchange
