#include "engine/repeat_rules.h"

#include "data/bits.h"

#include <algorithm>
#include <bit>

namespace tessaryn {

namespace {

// Civil date from days since 1970-01-01 (proleptic Gregorian), without the library's tables.
void CivilFromDays(int z, int &year, int &month, int &day)
{
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

int DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// 1 January 1970 was a Thursday.
int WeekdayOf(int dayNumber) { return ((dayNumber + 3) % 7 + 7) % 7; }

std::uint8_t RuleByte(const DiaryEntry &e, std::size_t k)
{
    return k < e.RepeatInfo.RepeatDays.size() ? static_cast<std::uint8_t>(e.RepeatInfo.RepeatDays[k]) : 0;
}

int Interval(const DiaryEntry &e) { return e.RepeatInfo.RepeatInterval + 1; }

int LastDay(const DiaryEntry &e)
{
    return e.RepeatInfo.RepeatEnd == 0 ? kZeroRepeatEnd : e.RepeatInfo.RepeatEnd;
}

int WeekStart(const DiaryEntry &e)
{
    const int start = RuleByte(e, 1);
    return start <= 6 ? start : 0;
}

// The first day of the week holding `dayNumber`, weeks beginning on `start`.
int WeekBegin(int dayNumber, int start) { return dayNumber - (WeekdayOf(dayNumber) - start + 7) % 7; }

int MonthIndexOf(int dayNumber)
{
    int y, m, d;
    CivilFromDays(dayNumber, y, m, d);
    return 12 * y + m;
}

} // namespace

DayFields DayFieldsOf(int dayNumber)
{
    DayFields f;
    f.DayNumber = dayNumber;
    CivilFromDays(dayNumber, f.Year, f.Month, f.Day);
    f.Weekday = WeekdayOf(dayNumber);
    f.MonthIndex = 12 * f.Year + f.Month;
    f.WeekOfMonth = (f.Day - 1) / 7 + 1;
    f.LastSevenDays = f.Day + 7 > DaysInMonth(f.Year, f.Month);
    return f;
}

CompiledRule CompileRule(const DiaryEntry &e)
{
    CompiledRule r;
    r.Start = e.ItemDate;
    r.Last = LastDay(e);
    r.Interval = Interval(e);
    r.Kind = static_cast<std::uint8_t>(e.RepeatInfo.Kind());
    int y, m, d;
    switch (r.Kind) {
    case kWeekly:
        r.WeekdayMask = RuleByte(e, 0);
        r.WeekStart = static_cast<std::uint8_t>(WeekStart(e));
        r.StartKey = WeekBegin(r.Start, r.WeekStart);
        break;
    case kMonthlyByDate:
        r.StartKey = MonthIndexOf(r.Start);
        r.DayMask = (RuleByte(e, 0) | RuleByte(e, 1) << 8 | RuleByte(e, 2) << 16 |
                     static_cast<std::uint32_t>(RuleByte(e, 3) & 0x7F) << 24);
        break;
    case kMonthlyByDay:
        r.StartKey = MonthIndexOf(r.Start);
        // The pattern is the first set weekday bit of the five bytes; the "last" byte adds
        // its lowest bit for the last seven days of a month.
        for (int week = 1; week <= 5 && r.PatternWeek < 0; ++week)
            for (int bit = 0; bit < 7; ++bit)
                if (TestBit(RuleByte(e, static_cast<std::size_t>(week - 1)), bit)) {
                    r.PatternWeek = static_cast<std::int8_t>(week);
                    r.PatternDay = static_cast<std::int8_t>(bit);
                    break;
                }
        for (int bit = 0; bit < 7; ++bit)
            if (TestBit(RuleByte(e, 4), bit)) {
                r.LastDay = static_cast<std::int8_t>(bit);
                break;
            }
        break;
    case kYearly:
        CivilFromDays(r.Start, y, m, d);
        r.StartKey = y;
        r.StartMonth = static_cast<std::uint8_t>(m);
        r.StartDay = static_cast<std::uint8_t>(d);
        break;
    default:
        break;
    }
    return r;
}

bool OccursOn(const DayFields &day, const DiaryEntry &e)
{
    // Most records of a long diary have ended or not begun: no need to look at their rule.
    const int d = day.DayNumber;
    const int s = e.ItemDate;
    if (d < s || d > LastDay(e))
        return false;
    // A single day's listing meets each rule once, so compiling it would cost more than the
    // test. Each kind's test on the rule bytes comes first; S's calendar fields, which take a
    // conversion, only when it passes. The answers are those of the compiled rule.
    const int n = Interval(e);
    switch (e.RepeatInfo.Kind()) {
    case kDaily:
        return n == 1 || (d - s) % n == 0;
    case kWeekly: {
        if (!TestBit(RuleByte(e, 0), day.Weekday))
            return false;
        const int start = WeekStart(e);
        return (WeekBegin(d, start) - WeekBegin(s, start)) % (7 * n) == 0;
    }
    case kMonthlyByDate: {
        const std::size_t bit = static_cast<std::size_t>(day.Day - 1);
        if (!TestBit(RuleByte(e, bit / 8), static_cast<int>(bit % 8)))
            return false;
        return n == 1 || (day.MonthIndex - MonthIndexOf(s)) % n == 0;
    }
    case kMonthlyByDay: {
        int patternWeek = -1, patternDay = -1, lastDay = -1;
        for (std::size_t k = 0; k < 5; ++k)
            if (const unsigned bits = RuleByte(e, k) & 0x7FU) {
                patternWeek = static_cast<int>(k) + 1;
                patternDay = std::countr_zero(bits);
                break;
            }
        if (const unsigned bits = RuleByte(e, 4) & 0x7FU)
            lastDay = std::countr_zero(bits);
        const bool pattern = day.WeekOfMonth == patternWeek && day.Weekday == patternDay;
        const bool last = day.LastSevenDays && day.WeekOfMonth == 4 && day.Weekday == lastDay;
        return (pattern || last) && (n == 1 || (day.MonthIndex - MonthIndexOf(s)) % n == 0);
    }
    case kYearly: {
        // The same month and day k years on lie 365 k days on plus one for each 29 February
        // passed, at most k / 4 + 1 of them: any other distance cannot match.
        const int distance = d - s;
        if (distance % 365 > distance / 365 / 4 + 1)
            return false;
        int y, m, dd;
        CivilFromDays(s, y, m, dd);
        return day.Month == m && day.Day == dd && (day.Year - y) % n == 0;
    }
    default:
        return false;
    }
}

bool OccursOn(int dayNumber, const DiaryEntry &entry)
{
    return OccursOn(DayFieldsOf(dayNumber), entry);
}

namespace {

// The periods a rule repeats in. The searches step over whole periods that cannot hold an
// occurrence and test the days of the others one by one with OccursOn, so they agree with the
// plain day-by-day walk by construction.
enum class Period { Day, Week, Month, Year, Never };

Period PeriodOf(const DiaryEntry &e)
{
    switch (e.RepeatInfo.Kind()) {
    case kDaily: return Period::Day;
    case kWeekly: return RuleByte(e, 0) & 0x7F ? Period::Week : Period::Never;
    case kMonthlyByDate:
        return (RuleByte(e, 0) | RuleByte(e, 1) | RuleByte(e, 2) | (RuleByte(e, 3) & 0x7F)) ? Period::Month
                                                                                          : Period::Never;
    case kMonthlyByDay: {
        for (std::size_t k = 0; k < 5; ++k)
            if (RuleByte(e, k) & 0x7F)
                return Period::Month;
        return Period::Never;
    }
    case kYearly: return Period::Year;
    default: return Period::Never;
    }
}

// A rule's periods (days, weeks, months or years) are numbered from the one that holds S. A
// candidate period is one whose number is a multiple of N; only those can hold an occurrence.
struct Span {
    int Begin;
    int End; // exclusive
};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int YearOf(int dayNumber)
{
    int y, m, d;
    CivilFromDays(dayNumber, y, m, d);
    return y;
}

// The number of the period that holds `day` (negative before S's).
int PeriodNumber(const DiaryEntry &e, Period period, int day)
{
    const int s = e.ItemDate;
    switch (period) {
    case Period::Day: return day - s;
    case Period::Week: return FloorDiv(WeekBegin(day, WeekStart(e)) - WeekBegin(s, WeekStart(e)), 7);
    case Period::Month: return MonthIndexOf(day) - MonthIndexOf(s);
    case Period::Year: return YearOf(day) - YearOf(s);
    case Period::Never: break;
    }
    return 0;
}

// The days of period number k.
Span PeriodSpan(const DiaryEntry &e, Period period, int k)
{
    const int s = e.ItemDate;
    switch (period) {
    case Period::Day: return {s + k, s + k + 1};
    case Period::Week: {
        const int begin = WeekBegin(s, WeekStart(e)) + 7 * k;
        return {begin, begin + 7};
    }
    case Period::Month: {
        const int index = MonthIndexOf(s) + k; // 12 x year + month
        const int year = (index - 1) / 12;
        const int month = index - 12 * year;
        const int begin = DaysFromCivil(year, month, 1);
        return {begin, begin + DaysInMonth(year, month)};
    }
    case Period::Year: {
        const int year = YearOf(s) + k;
        return {DaysFromCivil(year, 1, 1), DaysFromCivil(year + 1, 1, 1)};
    }
    case Period::Never: break;
    }
    return {s, s + 1};
}

// The first candidate period that holds `day` or follows it.
Span CandidateAtOrAfter(const DiaryEntry &e, Period period, int day)
{
    const int n = Interval(e);
    const int p = PeriodNumber(e, period, day);
    return PeriodSpan(e, period, p <= 0 ? 0 : (p + n - 1) / n * n);
}

// The last candidate period that holds `day` or precedes it; empty before S's period.
Span CandidateAtOrBefore(const DiaryEntry &e, Period period, int day)
{
    const int p = PeriodNumber(e, period, day);
    if (p < 0)
        return {0, 0};
    return PeriodSpan(e, period, p / Interval(e) * Interval(e));
}

// For a yearly rule only one day of a candidate year can match: S's month and day.
int YearlyDayIn(const DiaryEntry &e, const Span &year)
{
    int y, m, d;
    CivilFromDays(e.ItemDate, y, m, d);
    int yy, mm, dd;
    CivilFromDays(year.Begin, yy, mm, dd);
    if (m == 2 && d == 29 && !IsLeap(yy))
        return -1;
    return DaysFromCivil(yy, m, d);
}

} // namespace

namespace {

// The first day D with from + 1 <= D <= limit on which the entry occurs; -1 when there is none.
int FirstOccurrenceWithin(const DiaryEntry &e, int from, int limit)
{
    const Period period = PeriodOf(e);
    if (period == Period::Never)
        return -1;
    const CompiledRule rule = CompileRule(e);
    const int last = std::min(limit, LastDay(e));
    int day = std::max({from + 1, 0, static_cast<int>(e.ItemDate)});
    while (day <= last) {
        const Span span = CandidateAtOrAfter(e, period, day);
        if (span.Begin > last)
            break;
        if (period == Period::Year) {
            const int d = YearlyDayIn(e, span);
            if (d >= day && d <= last && OccursOn(DayFieldsOf(d), rule))
                return d;
        } else {
            for (int d = std::max(day, span.Begin); d < span.End && d <= last; ++d)
                if (OccursOn(DayFieldsOf(d), rule))
                    return d;
        }
        day = span.End;
    }
    return -1;
}

} // namespace

int NextOccurrence(const DiaryEntry &e, int from)
{
    if (from >= kLastSearchDay)
        return -1;
    const int next = FirstOccurrenceWithin(e, from, kLastSearchDay);
    return next >= 0 ? next : kLastSearchDay + 1;
}

int OccurrenceAfter(const DiaryEntry &e, int from)
{
    return FirstOccurrenceWithin(e, from, kNoDate - 1);
}

int PreviousOccurrence(const DiaryEntry &e, int from)
{
    const Period period = PeriodOf(e);
    if (from <= 0 || period == Period::Never)
        return -1;
    const CompiledRule rule = CompileRule(e);
    const int first = e.ItemDate;
    int day = std::min(from - 1, LastDay(e));
    while (day >= first && day >= 0) {
        const Span span = CandidateAtOrBefore(e, period, day);
        if (span.End <= span.Begin)
            break;
        if (period == Period::Year) {
            const int d = YearlyDayIn(e, span);
            if (d >= 0 && d <= day && OccursOn(DayFieldsOf(d), rule))
                return d;
        } else {
            for (int d = std::min(day, span.End - 1); d >= span.Begin && d >= 0; --d)
                if (OccursOn(DayFieldsOf(d), rule))
                    return d;
        }
        day = span.Begin - 1;
    }
    return -1;
}

int TodoOccurrence(const DiaryEntry &e, int ref)
{
    const int s = e.ItemDate;
    if (s == kNoDate || !e.Repeats())
        return s;
    if (ref > kLastSearchDay)
        return -1;
    // Stepping occurrence by occurrence from S until ref is reached ends on the first
    // occurrence on or after ref (or S itself when S is not before ref).
    int x = ref > s ? NextOccurrence(e, ref - 1) : s;
    const int lead = static_cast<int>(e.DueDate) - s;
    // Stepping back while the warning period has not begun ends on the last occurrence on or
    // before ref + lead; none left ends the search.
    if (ref < x - lead)
        x = PreviousOccurrence(e, std::min(ref + lead, x - 1) + 1);
    return x;
}

} // namespace tessaryn
