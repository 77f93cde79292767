#!/usr/bin/env python3
"""Every occurrence of an iCalendar file's events in a window, as a reader independent of the
diary's import sees them (the icalendar and recurring_ical_events modules): the yardstick the
import is compared with.

    reference_occurrences.py FIRST LAST ZONES FILE.ics...   (dates YYYY-MM-DD; zones a,b,c)
    reference_occurrences.py --probe                         (exit 0 when the modules are there)

For each zone and file, a line "# ZONE FILE", then one line per occurrence and day, sorted by
byte value, duplicates kept:

    2025-01-07 00:30 Standup          a timed occurrence: its start in ZONE
    2025-03-14 all-day Conference     an all-day one: once for each day it covers

or, for a file that could not be read or expanded, one line "! " and the reason.

What it decides:
- Timed occurrences are listed on the day they start in ZONE only; UTC and zoned times are
  converted to ZONE, floating times are taken as written. A TZID the system knows (an Olson name,
  or a Windows name the icalendar module maps to one) means that zone with all its rules, even
  when the file's VTIMEZONE of that name is shorter; another TZID is read from the VTIMEZONE.
  A time in a spring gap is read with the offset before the gap (02:30 becomes 03:30).
- All-day occurrences are listed on each day from DTSTART up to the day before DTEND (one day
  without DTEND), whatever ZONE is.
- X-WR-TIMEZONE is not applied: a time means what its own value and TZID say.
- Occurrences with STATUS:CANCELLED (a cancelled RECURRENCE-ID, or a cancelled event) are left
  out; the diary keeps a cancelled event crossed out, and the test leaves crossed-out entries
  out too.
- VTODOs and VJOURNALs are left out: only VEVENTs are listed. (The diary lists to-dos in its
  to-do list by their own dates, not in the day's lists this is compared with.)
- The summary has its line breaks and tabs as blanks and leading and trailing blanks trimmed.
  Only days FIRST..LAST are printed.

Exit status: 0 every file listed, 1 a file could not be read, 2 bad arguments, 77 a module is
missing (its name on stderr).
"""

import datetime
import sys

try:
    import zoneinfo

    import icalendar
    import recurring_ical_events
except ImportError as missing:
    print(f"missing Python module: {missing.name}", file=sys.stderr)
    sys.exit(77)


def summary_of(event):
    text = str(event.get("SUMMARY", ""))
    for c in "\r\n\t":
        text = text.replace(c, " ")
    return text.strip()


def lines_of(calendar, zone, first, last):
    # A margin of a few days each side: the module compares the window with each event in the
    # event's own zone, and a multi-day event that began before the window still covers it.
    unfolded = recurring_ical_events.UnfoldableCalendar(calendar, components=["VEVENT"])
    occurrences = unfolded.between(
        datetime.datetime.combine(first - datetime.timedelta(days=3), datetime.time()),
        datetime.datetime.combine(last + datetime.timedelta(days=3), datetime.time()))
    lines = []
    for event in occurrences:
        if str(event.get("STATUS", "")).upper() == "CANCELLED":
            continue
        summary = summary_of(event)
        start = event["DTSTART"].dt
        if isinstance(start, datetime.datetime):
            if start.tzinfo is not None:
                start = start.astimezone(zone)
            days = [(start.date(), start.strftime("%H:%M"))]
        else:
            end = event["DTEND"].dt if "DTEND" in event else start
            if isinstance(end, datetime.datetime):
                end = end.date()
            count = max(1, (end - start).days)
            days = [(start + datetime.timedelta(days=n), "all-day") for n in range(count)]
        for day, time in days:
            if first <= day <= last:
                lines.append(f"{day.isoformat()} {time} {summary}")
    return sorted(lines, key=lambda line: line.encode("utf-8"))


def main(argv):
    if argv[1:] == ["--probe"]:
        return 0
    if len(argv) < 5:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    first_text, last_text, zone_names, *paths = argv[1:]
    try:
        first = datetime.date.fromisoformat(first_text)
        last = datetime.date.fromisoformat(last_text)
        zones = [(name, zoneinfo.ZoneInfo(name)) for name in zone_names.split(",")]
    except (ValueError, zoneinfo.ZoneInfoNotFoundError) as bad:
        print(f"bad argument: {bad}", file=sys.stderr)
        return 2
    out = []
    status = 0
    for name, zone in zones:
        for path in paths:
            out.append(f"# {name} {path}")
            try:
                with open(path, "rb") as f:
                    calendar = icalendar.Calendar.from_ical(f.read())
                out.extend(lines_of(calendar, zone, first, last))
            except Exception as failure:  # the reader's own words, whatever they are
                out.append(f"! {type(failure).__name__}: {failure}")
                status = 1
    sys.stdout.buffer.write("".join(line + "\n" for line in out).encode("utf-8"))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
