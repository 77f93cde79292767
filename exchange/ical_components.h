#pragma once
// Reading an iCalendar text for the import: the refusal of text that is no iCalendar,
// libical's parse errors, the text of properties in the diary's code page, and the fields
// only the diary's own export writes (X-TESSARYN-FIELDS).

#include <libical/ical.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::exchange {

// Why `text` cannot be an iCalendar file: larger than kMaxImportBytes, NUL bytes, not UTF-8,
// no BEGIN:VCALENDAR first or no END:VCALENDAR; nullopt when it may be one.
std::optional<std::string> RefusalOf(std::string_view text);

// The VCALENDARs of libical's parse: the root, or those of the root that wraps several;
// empty for a null root or any other component.
std::vector<icalcomponent *> CalendarsOf(icalcomponent *root);

// Takes libical's parse errors (its X-LIC-ERROR properties) out of `component` and the
// components inside it (alarms) and gives their texts: each names one property libical could
// not read and left out, which is no reason to refuse the rest. A text property with no value
// (an empty DESCRIPTION) loses nothing and is not among them.
std::vector<std::string> TakeParseErrors(icalcomponent *component);

// The SUMMARY of each VEVENT and VTODO of the calendars of `text`, in the order they come, as
// written (unfolded, still escaped); empty for one without. libical drops the blanks around a
// value, and these still have them.
std::vector<std::string> WrittenSummaries(std::string_view text);
// `summary` as libical read it, with the blanks around it that `written` (its text as
// WrittenSummaries gives it) has; `summary` alone when `written` is not its text.
std::string WithBlanks(const std::string &summary, const std::string &written);

// The text of the first property of `kind` of `item`; empty when there is none.
std::string PropertyText(icalcomponent *item, icalproperty_kind kind);
// The TZID parameter of `property`; empty when it has none or `property` is null.
std::string TzidOf(icalproperty *property);

// Diary text from UTF-8, with the count of characters the code page cannot hold (each a "?").
std::string AnsiOf(const std::string &utf8, int &replaced);
// Leaves out the control characters no diary text keeps (a bell, an escape), which the
// windows would draw as boxes; how many there were.
std::size_t DropControls(std::string &text);

// The words name=value of the item's X-TESSARYN-FIELDS, by name; empty for another program's.
std::map<std::string, std::string> DiaryFields(icalcomponent *item);
// The field `name` as a decimal number; `fallback` when it is absent, empty or not a number.
long FieldNumber(const std::map<std::string, std::string> &fields, const std::string &name, long fallback);
// The bytes of a text of hex digit pairs; an odd last digit is left out.
std::string FromHex(const std::string &hex);

} // namespace tessaryn::exchange
