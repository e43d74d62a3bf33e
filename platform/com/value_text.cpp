/*
 * Turns text into numbers and dates, and reals and dates into text. ParseNumber handles prefix and
 * sign, then leaves the digits to parseInteger or parseUnsignedDecimal. ParseDate and FormatDate
 * rely on the calendar conversions for the range of dates and for day zero, which stands for a
 * time without a date. Text that does not parse gives nothing, whereas an integer literal too
 * large for 64 bits is still a number.
 */
#include <com/value_text.h>

#include <com/date.h>

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

// Lets every 64-bit unsigned integer pass through ExactNumber without rounding.
static_assert(std::numeric_limits<ExactNumber>::digits >= 64);

namespace {

// Marks a number that is well formed but too large, as distinct from text that is no number.
constexpr ExactNumber kTooLarge = std::numeric_limits<ExactNumber>::max();

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

std::optional<ExactNumber> parseInteger(std::string_view digits, int base)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, base);
    // The end is checked even when the value overflows, because from_chars still consumes all the
    // digits. Trailing junk is thus refused whatever the size.
    if (error == std::errc::invalid_argument || end != digits.end())
        return std::nullopt;
    return error == std::errc::result_out_of_range ? kTooLarge : value;
}

std::optional<ExactNumber> parseUnsignedDecimal(QByteArray text)
{
    // This also keeps "inf" and "nan" out.
    if (text.isEmpty() || !(isDigit(text.front()) || text.front() == '.'))
        return std::nullopt;

    int integerEnd = 0;
    while (integerEnd < text.size() && (isDigit(text.at(integerEnd)) || text.at(integerEnd) == ','))
        ++integerEnd;
    // Commas are dropped only before the first other character: "1,234.5" becomes "1234.5", but
    // "1.2,3" keeps its comma and fails below. Their spacing is not checked.
    text = text.left(integerEnd).replace(',', "") + text.mid(integerEnd);

    // Integers are tried first because a double has only 53 bits: 9007199254740993 would come back
    // as 9007199254740992. A point, an exponent or an overflow leads on to the double.
    if (const auto integer = parseInteger({text.cbegin(), text.cend()}, 10); integer && integer != kTooLarge)
        return integer;

    double value = 0;
    const auto [end, error] = std::from_chars(text.cbegin(), text.cend(), value);
    if (error == std::errc::invalid_argument || end != text.cend())
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return text.contains("e-") || text.startsWith("0.") || text.startsWith('.') ? 0 : kTooLarge;
    return value;
}

} // namespace

std::optional<ExactNumber> ParseNumber(QStringView text)
{
    const QByteArray ascii = text.trimmed().toLatin1().toLower();
    // These forms take no sign: in "-&h10" the prefix is not at the start, and the decimal parser
    // refuses the '&'.
    if (ascii.startsWith("&h") || ascii.startsWith("&o"))
        return parseInteger({ascii.cbegin() + 2, ascii.cend()}, ascii.at(1) == 'h' ? 16 : 8);

    const bool negative = ascii.startsWith('-');
    const auto magnitude = parseUnsignedDecimal(ascii.mid(negative || ascii.startsWith('+') ? 1 : 0));
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

QString FormatReal(double value, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // A negative zero compares equal to 0 and is replaced, so that no "-0" appears.
    return QString::number(value == 0 ? 0.0 : value, 'G', digits);
}

std::optional<DATE> ParseDate(QStringView text)
{
    // The values are the pattern's capture group numbers, so the order must follow its
    // parentheses.
    enum Group { Month = 1, Day, Year, IsoYear, IsoMonth, IsoDay, Hour, Minute, Second, HalfOfDay };
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(?:(\d\d?)/(\d\d?)/(\d{3,4})|(\d{4})-(\d\d?)-(\d\d?))(?:$| +|T))?)"
                       R"((?:(\d\d?):(\d\d?)(?::(\d\d?))? *([AP]M)?)?$)"),
        QRegularExpression::CaseInsensitiveOption);

    const QRegularExpressionMatch match = pattern.match(text.trimmed().toString());
    // Both parts of the pattern are optional, so empty text matches too; its length of 0 rejects
    // it along with a failed match.
    if (match.capturedLength() == 0)
        return std::nullopt;
    const auto has = [&](Group group) { return match.capturedLength(group) > 0; };
    const auto number = [&](Group group) { return match.captured(group).toInt(); };

    QDate day = CalendarFromDate(0)->day;
    if (has(Year))
        day = QDate(number(Year), number(Month), number(Day));
    else if (has(IsoYear))
        day = QDate(number(IsoYear), number(IsoMonth), number(IsoDay));

    int hour = number(Hour);
    // 12 AM becomes 0 and 12 PM stays 12, while 1 PM becomes 13. An hour above 12 is taken as it
    // stands.
    if (has(HalfOfDay) && hour <= 12)
        hour = hour % 12 + (match.captured(HalfOfDay).startsWith(u'P', Qt::CaseInsensitive) ? 12 : 0);
    // Missing parts read as 0, so a date alone means midnight. Impossible values such as 30
    // February or hour 25 give an invalid QDate or QTime, which DateFromCalendar refuses.
    return DateFromCalendar(day, QTime(hour, number(Minute), number(Second)));
}

std::optional<QString> FormatDate(DATE date)
{
    std::optional<CalendarTime> shown = CalendarFromDate(date);
    if (!shown)
        return std::nullopt;

    const QTime midnight(0, 0);
    // Rounds to the nearest second, as the format shows no fraction. 23:59:59.700 wraps to
    // 00:00:00.700, which secsTo counts as 0 seconds from midnight, and so the day moves on.
    if (shown->time.msec() >= 500) {
        shown->time = shown->time.addSecs(1);
        if (midnight.secsTo(shown->time) == 0)
            shown->day = shown->day.addDays(1);
    }
    const QString day = QLocale::c().toString(shown->day, u"MM/dd/yyyy");
    const QString time = QLocale::c().toString(shown->time, u"HH:mm:ss");
    // Tested before midnight is, so that a DATE of 0 shows as "00:00:00" and not as a date.
    if (shown->day == CalendarFromDate(0)->day)
        return time;
    return midnight.secsTo(shown->time) == 0 ? day : day + u' ' + time;
}
