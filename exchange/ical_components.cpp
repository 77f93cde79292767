#include "exchange/ical_components.h"

#include "data/ansi_text.h"
#include "exchange/ical_import.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tessaryn::exchange {

namespace {

bool ValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (extra == 9 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += extra + 1;
    }
    return true;
}

// How deep the components of `text` nest, counted as libical's parser will count them: by the
// name of each unfolded line, up to its ':' or ';', the case and the spaces before the ':' aside.
// A BEGIN counts also without a value, so that the count is never below libical's.
int DeepestNesting(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    std::string name;   // of the line being unfolded, upper case
    bool named = false; // its ':' or ';' has come
    bool valued = false;
    auto endLine = [&] {
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name == "BEGIN")
            deepest = std::max(deepest, ++depth);
        else if (name == "END" && valued && depth > 0)
            --depth;
        name.clear();
        named = valued = false;
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1); // a folded line goes on with the one before
        else
            endLine();
        for (std::size_t i = 0; i < line.size() && !named; ++i) {
            if (line[i] == ':' || line[i] == ';')
                named = valued = true;
            else
                name += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
        }
    }
    endLine();
    return deepest;
}

} // namespace

std::optional<std::string> RefusalOf(std::string_view text)
{
    if (text.size() > kMaxImportBytes)
        return "the file is larger than " + std::to_string(kMaxImportBytes / (1024 * 1024)) +
               " MB, more than any diary's calendar; nothing was imported";
    if (text.find('\0') != std::string_view::npos)
        return std::string("the file holds binary data (NUL bytes), so it is not an iCalendar text");
    if (!ValidUtf8(text))
        return std::string("the file is not UTF-8 text, as iCalendar must be");
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF")
        body.remove_prefix(3);
    while (!body.empty() && (body.front() == ' ' || body.front() == '\r' || body.front() == '\n' || body.front() == '\t'))
        body.remove_prefix(1);
    constexpr std::string_view kBegin = "BEGIN:VCALENDAR";
    if (body.size() < kBegin.size() || !std::equal(kBegin.begin(), kBegin.end(), body.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
        return std::string("the file does not begin with BEGIN:VCALENDAR, so it is not an iCalendar file");
    std::string upper(body);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.find("END:VCALENDAR") == std::string::npos)
        return std::string("the file ends before END:VCALENDAR: it is cut short");
    // libical's parser and its freeing of what it read recurse into the components, and a
    // file nested hundreds of thousands deep would overflow the stack.
    if (const int depth = DeepestNesting(body); depth > kMaxComponentNesting)
        return "the file nests its components " + std::to_string(depth) + " deep, more than the " +
               std::to_string(kMaxComponentNesting) + " any calendar needs; nothing was imported";
    return std::nullopt;
}

std::vector<std::string> WrittenSummaries(std::string_view text)
{
    std::vector<std::string> summaries;
    int depth = 0;
    bool inItem = false; // in a VEVENT or VTODO of a calendar, outside its alarms
    bool haveSummary = false;
    std::string line;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    auto endLine = [&] {
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, std::min(line.find(';'), colon));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        std::string upper = value;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        if (name == "BEGIN") {
            ++depth;
            if (depth == 2 && (upper == "VEVENT" || upper == "VTODO")) {
                inItem = true;
                haveSummary = false;
                summaries.emplace_back();
            }
        } else if (name == "END") {
            if (depth == 2)
                inItem = false;
            depth = std::max(depth - 1, 0);
        } else if (name == "SUMMARY" && inItem && depth == 2 && !haveSummary) {
            haveSummary = true;
            summaries.back() = value;
        }
        line.clear();
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view part = text.substr(at, end - at);
        at = end + 1;
        if (!part.empty() && part.back() == '\r')
            part.remove_suffix(1);
        if (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1); // a folded line goes on with the one before
        else if (!line.empty())
            endLine();
        line += part;
    }
    if (!line.empty())
        endLine();
    return summaries;
}

std::string WithBlanks(const std::string &summary, const std::string &written)
{
    const std::size_t first = written.find_first_not_of(" \t");
    if (first == std::string::npos)
        return summary;
    const std::size_t last = written.find_last_not_of(" \t");
    std::string core;
    for (std::size_t i = first; i <= last; ++i) {
        if (written[i] == '\\' && i < last) {
            const char next = written[++i];
            core += next == 'n' || next == 'N' ? '\n' : next;
        } else {
            core += written[i];
        }
    }
    if (core != summary)
        return summary;
    return written.substr(0, first) + summary + written.substr(last + 1);
}

std::map<std::string, std::string> DiaryFields(icalcomponent *item)
{
    std::map<std::string, std::string> fields;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        const char *value = icalproperty_get_x(p);
        if (name == nullptr || value == nullptr || std::string(name) != "X-TESSARYN-FIELDS")
            continue;
        std::string words = value;
        std::size_t at = 0;
        while (at < words.size()) {
            const std::size_t end = std::min(words.find(' ', at), words.size());
            const std::string word = words.substr(at, end - at);
            const std::size_t eq = word.find('=');
            if (eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
            at = end + 1;
        }
    }
    return fields;
}

long FieldNumber(const std::map<std::string, std::string> &fields, const std::string &name, long fallback)
{
    const auto it = fields.find(name);
    if (it == fields.end() || it->second.empty())
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    return *end == '\0' ? value : fallback;
}

std::string FromHex(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

namespace {

// libical's complaint about a text property written with no value ("DESCRIPTION:"), as web
// calendars write them by the dozen: an empty text, so nothing of the file is lost with it.
bool EmptyTextValue(const std::string &error)
{
    static const char *const kTextProperties[] = {"DESCRIPTION", "LOCATION", "SUMMARY", "COMMENT",
                                                  "CATEGORIES",  "CONTACT",  "URL"};
    constexpr std::string_view kHead = "No value for ";
    if (error.rfind(kHead, 0) != 0)
        return false;
    const std::string name = error.substr(kHead.size(), error.find(' ', kHead.size()) - kHead.size());
    return name == "X" || name.rfind("X-", 0) == 0 || std::find(std::begin(kTextProperties), std::end(kTextProperties), name) !=
                                           std::end(kTextProperties);
}

} // namespace

std::vector<std::string> TakeParseErrors(icalcomponent *component)
{
    std::vector<std::string> errors;
    std::vector<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        found.push_back(p);
    for (icalproperty *p : found) {
        std::string text = icalproperty_get_xlicerror(p) != nullptr ? icalproperty_get_xlicerror(p) : "";
        while (!text.empty() && (text.back() == ':' || text.back() == ' '))
            text.pop_back();
        if (!EmptyTextValue(text))
            errors.push_back(text.empty() ? std::string("a property that could not be read") : text);
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
    std::vector<icalcomponent *> inner;
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        inner.push_back(c);
    for (icalcomponent *c : inner)
        for (std::string &error : TakeParseErrors(c))
            errors.push_back(std::move(error));
    return errors;
}

std::string TzidOf(icalproperty *property)
{
    icalparameter *tzid = property != nullptr ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    const char *name = tzid != nullptr ? icalparameter_get_tzid(tzid) : nullptr;
    return name != nullptr ? name : "";
}

std::string PropertyText(icalcomponent *item, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(item, kind);
    if (p == nullptr)
        return {};
    const char *text = kind == ICAL_SUMMARY_PROPERTY       ? icalproperty_get_summary(p)
                       : kind == ICAL_DESCRIPTION_PROPERTY ? icalproperty_get_description(p)
                       : kind == ICAL_CATEGORIES_PROPERTY  ? icalproperty_get_categories(p)
                                                           : icalproperty_get_uid(p);
    return text != nullptr ? text : "";
}

std::string AnsiOf(const std::string &utf8, int &replaced)
{
    const std::string ansi = Utf8ToAnsi(utf8);
    replaced = static_cast<int>(std::count(ansi.begin(), ansi.end(), '?') - std::count(utf8.begin(), utf8.end(), '?'));
    return ansi;
}

std::size_t DropControls(std::string &text)
{
    const std::size_t before = text.size();
    std::erase_if(text, [](char c) { return IsDroppedControl(static_cast<unsigned char>(c)); });
    return before - text.size();
}

std::vector<icalcomponent *> CalendarsOf(icalcomponent *root)
{
    std::vector<icalcomponent *> calendars;
    if (root != nullptr && icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars.push_back(root);
    else if (root != nullptr && icalcomponent_isa(root) == ICAL_XROOT_COMPONENT)
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    return calendars;
}

} // namespace tessaryn::exchange
