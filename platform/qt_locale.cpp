#include "platform/qt_locale.h"

#include "data/ansi_text.h"

#include <QTime>

#include <optional>
#include <vector>

namespace tessaryn::platform {

namespace {

// A Qt date or time format as a list of fields (runs of a format letter) and the literal text
// between them, so that fields can be taken out together with their separators.
struct Piece {
    QString text;
    bool field = false;
    QChar letter;
};

bool IsTimeLetter(QChar c)
{
    return QStringView(u"hHmszaApPt").contains(c);
}

std::vector<Piece> Split(const QString &format, bool (*isLetter)(QChar))
{
    std::vector<Piece> pieces;
    const auto literal = [&pieces]() -> QString & {
        if (pieces.empty() || pieces.back().field)
            pieces.push_back({});
        return pieces.back().text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A quoted literal runs to the next lone quote; '' inside it is a quote character.
            qsizetype end = i + 1;
            while (end < format.size()) {
                if (format[end] == u'\'') {
                    if (end + 1 < format.size() && format[end + 1] == u'\'') {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            literal() += format.mid(i, end + 1 - i);
            i = end + 1;
        } else if (isLetter(c)) {
            qsizetype end = i + 1;
            while (end < format.size() && format[end] == c)
                ++end;
            // "AP" and "ap" are one field.
            if ((c == u'A' || c == u'a') && end < format.size() && (format[end] == u'P' || format[end] == u'p'))
                ++end;
            pieces.push_back({format.mid(i, end - i), true, c});
            i = end;
        } else {
            literal() += c;
            ++i;
        }
    }
    return pieces;
}

bool HasField(const std::vector<Piece> &pieces, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (pieces[i].field)
            return true;
    return false;
}

// `format` without the fields of the given letters and without the separator that joined each
// one to its neighbour: "HH:mm:ss" less seconds is "HH:mm", "h:mm:ss AP t" less zone "h:mm:ss AP".
QString WithoutFields(const QString &format, QStringView letters)
{
    std::vector<Piece> pieces = Split(format, IsTimeLetter);
    for (std::size_t i = 0; i < pieces.size();) {
        if (!pieces[i].field || !letters.contains(pieces[i].letter)) {
            ++i;
            continue;
        }
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
        const bool before = i > 0 && !pieces[i - 1].field;
        const bool after = i < pieces.size() && !pieces[i].field;
        // A field in brackets, "(t)", takes its brackets with it.
        if (before && after && pieces[i - 1].text.endsWith(u'(') && pieces[i].text.startsWith(u')')) {
            pieces[i - 1].text.chop(1);
            pieces[i].text.remove(0, 1);
        }
        if (before && HasField(pieces, 0, i - 1)) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i - 1));
            --i;
        } else if (after && HasField(pieces, i + 1, pieces.size())) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    QString out;
    for (const Piece &piece : pieces)
        out += piece.text;
    return out.trimmed();
}

bool IsDateLetter(QChar c)
{
    return QStringView(u"dMy").contains(c);
}

bool DayFirst(const QString &dateFormat)
{
    for (const Piece &piece : Split(dateFormat, IsDateLetter)) {
        if (piece.field && piece.letter == u'd')
            return true;
        if (piece.field && piece.letter == u'M')
            return false;
    }
    return true;
}

// The text in Windows-1252, or nothing when it holds characters that code page lacks (another
// script, other digits): the caller then gives the English text rather than a row of '?'.
std::optional<std::string> Ansi(QString text)
{
    // Newer locale data puts a narrow no-break space before "AM" and "PM".
    text.replace(QChar(0x202F), u' ');
    const std::string utf8 = text.toStdString();
    std::string ansi = Utf8ToAnsi(utf8);
    if (AnsiToUtf8(ansi) != utf8)
        return std::nullopt;
    return ansi;
}

bool IsTimeOfDay(int hour, int minute, int second = 0)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

} // namespace

QtLocaleFormat::QtLocaleFormat(const QLocale &locale)
    : locale_(locale),
      shortTimeFormat_(WithoutFields(locale.timeFormat(QLocale::ShortFormat), u"sz")),
      longTimeFormat_(WithoutFields(locale.timeFormat(QLocale::LongFormat), u"t")),
      dayBeforeMonth_(DayFirst(locale.dateFormat(QLocale::ShortFormat)))
{
    if (shortTimeFormat_.isEmpty())
        shortTimeFormat_ = QStringLiteral("HH:mm");
    if (longTimeFormat_.isEmpty())
        longTimeFormat_ = QStringLiteral("HH:mm:ss");
}

std::string QtLocaleFormat::ShortTime(int hour, int minute) const
{
    // Hours past 23 are durations, not times of day, and no locale format can show them.
    if (!IsTimeOfDay(hour, minute))
        return EnglishLocale().ShortTime(hour, minute);
    std::string &text = shortTimes_[static_cast<std::size_t>(hour * 60 + minute)];
    if (text.empty())
        text = Ansi(locale_.toString(QTime(hour, minute), shortTimeFormat_))
                   .value_or(EnglishLocale().ShortTime(hour, minute));
    return text;
}

std::string QtLocaleFormat::LongTime(int hour, int minute, int second) const
{
    if (!IsTimeOfDay(hour, minute, second))
        return EnglishLocale().LongTime(hour, minute, second);
    return Ansi(locale_.toString(QTime(hour, minute, second), longTimeFormat_))
        .value_or(EnglishLocale().LongTime(hour, minute, second));
}

std::string QtLocaleFormat::MonthName(int month) const
{
    return Ansi(locale_.monthName(month, QLocale::LongFormat)).value_or(EnglishLocale().MonthName(month));
}

std::string QtLocaleFormat::ShortMonthName(int month) const
{
    return Ansi(locale_.monthName(month, QLocale::ShortFormat)).value_or(EnglishLocale().ShortMonthName(month));
}

std::string QtLocaleFormat::DayName(int weekday) const
{
    // Qt counts weekdays from 1 Monday; ours run from 0 Monday.
    return Ansi(locale_.dayName(weekday + 1, QLocale::LongFormat)).value_or(EnglishLocale().DayName(weekday));
}

std::string QtLocaleFormat::ShortDayName(int weekday) const
{
    return Ansi(locale_.dayName(weekday + 1, QLocale::ShortFormat)).value_or(EnglishLocale().ShortDayName(weekday));
}

bool QtLocaleFormat::DayBeforeMonth() const
{
    return dayBeforeMonth_;
}

} // namespace tessaryn::platform
