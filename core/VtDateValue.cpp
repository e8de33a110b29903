/*
 * Converts between calendar dates, the clock, stored text and one count of milliseconds from
 * 1899-12-30. Day numbers link the two halves: QDate's Julian days serve encoding, Date() and
 * month steps, while the integer civil-date functions serve text output and the clock reading, and
 * both must agree on day 0. Encode and FromSqlText both end in TryEncode, so the range checks sit
 * in one place. The pinned clock and the time of the last zone read are the mutable state kept
 * between calls.
 */
#include "VtDateValue.h"
#include "VtError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {
// Julian day of 1899-12-30, day number 0.
constexpr qint64 kEpochJulian = 2415019;

// Rounds down where C++ division rounds toward zero, so a moment before day 0 belongs to the
// earlier day. For -1 ms the quotient 0 is corrected to day -1, and TimeMSecs() then gives
// 86399999, which is 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back, in integer
// arithmetic (eras of 400 years, March-based years).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // January and February count as the last months of the year before, which puts the leap day at
    // the year's end.
    y -= m <= 2;
    // The shift by 399 makes the division round down for negative years: -1 gives era -1 and year
    // 399 of that era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month in a March-based year: March gives 2 / 5 = 0, April 155 / 5 = 31, May
    // 308 / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil
{
    int64_t Year;
    int Month;
    int Day;
};

constexpr Civil CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On an era's last day, 146096, this is 146096
    // - 100 + 4 - 1 = 145999, so the year stays 399 and does not spill into 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return Civil{yoe + era * 400 + (m <= 2), m, d};
}

// Day number 0 (1899-12-30) counted from 1970-01-01.
constexpr int64_t kEpochUnixDays = DaysFromCivil(1899, 12, 30);
// Ties both conversions to the epoch at compile time; a slip in either one's arithmetic for this
// day stops the build.
static_assert(kEpochUnixDays == -25569);
static_assert(CivilFromDays(kEpochUnixDays).Year == 1899 && CivilFromDays(kEpochUnixDays).Day == 30);

// Writes n digits of value, zero-padded, and returns the end.
char *Digits(char *out, int64_t value, int n)
{
    // Fills from the right, so digits beyond n are dropped. The value must not be negative, as its
    // remainders would fall below '0'.
    for (int i = n - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + n;
}

// "YYYY-MM-DD" of a day number into out (10 characters); years outside
// 0..9999 keep their sign and all their digits, as the text form did.
int DateChars(int64_t dayNumber, char *out)
{
    const Civil c = CivilFromDays(dayNumber + kEpochUnixDays);
    char *p = out;
    int64_t year = c.Year;
    if (year < 0) {
        *p++ = '-';
        year = -year;
    }
    int width = 4;
    // One more place for each digit beyond four: 12345 gives 1, then 0, so the width is 5.
    for (int64_t y = year / 10000; y > 0; y /= 10)
        ++width;
    p = Digits(p, year, width);
    *p++ = '-';
    p = Digits(p, c.Month, 2);
    *p++ = '-';
    p = Digits(p, c.Day, 2);
    return int(p - out);
}
} // namespace

TDateTime TDateTime::FromDays(double days)
{
    return FromMSecs(int64_t(std::llround(days * double(MSecsPerDay))));
}

TDateTime TDateTime::FromQDate(const QDate &date, const QTime &time)
{
    const int64_t day = date.toJulianDay() - kEpochJulian;
    // An invalid time counts as midnight.
    const int64_t ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    return FromMSecs(day * MSecsPerDay + ms);
}

std::optional<TDateTime> TDateTime::TryEncode(int year, int month, int day,
                                              int hour, int minute, int second, int msec)
{
    if (year < 1 || year > 9999)
        return std::nullopt;
    // QDate knows the month lengths, so 2023-02-29 is refused here.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || msec < 0 || msec > 999)
        return std::nullopt;
    return FromQDate(d, QTime(hour, minute, second, msec));
}

TDateTime TDateTime::Encode(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const auto v = TryEncode(year, month, day, hour, minute, second, msec);
    if (!v)
        throw EVtError(QStringLiteral("无效的日期或时间：%1-%2-%3 %4:%5:%6")
                           .arg(year).arg(month).arg(day).arg(hour).arg(minute).arg(second));
    return *v;
}

namespace {
std::optional<TDateTime> g_pinnedNow;
}

void TDateTime::PinNow(std::optional<TDateTime> value)
{
    g_pinnedNow = value;
}

TDateTime TDateTime::Now()
{
    if (g_pinnedNow)
        return *g_pinnedNow;
    // The wall clock and the C library's cached zone: localtime_r does not
    // look at the zone file again, so the zone is read once and then once a
    // minute (a zone changed while the program runs shows within a minute).
    static std::mutex zoneLock;
    // Zero seconds here means the zone has not been read yet.
    static timespec zoneRead{};
    timespec wall{}, mono{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC_COARSE, &mono);
    {
        // The lock covers the check and the reading together, so threads arriving at the same
        // moment do not both read the zone.
        std::lock_guard<std::mutex> guard(zoneLock);
        if (zoneRead.tv_sec == 0 || mono.tv_sec - zoneRead.tv_sec >= 60) {
            tzset();
            zoneRead = mono;
            // A reading taken in the monotonic clock's second 0 would otherwise look like no
            // reading at all.
            if (zoneRead.tv_sec == 0)
                zoneRead.tv_sec = 1;
        }
    }
    tm local{};
    if (!localtime_r(&wall.tv_sec, &local)) {
        const QDateTime now = QDateTime::currentDateTime();
        return FromQDate(now.date(), now.time());
    }
    // tm_year counts from 1900 and tm_mon from 0. Subtracting the negative epoch adds 25569, so
    // 1970-01-01 becomes day 25569.
    const int64_t day = DaysFromCivil(int64_t(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday) - kEpochUnixDays;
    // A leap second (tm_sec 60) reads as the last second of the minute.
    const int64_t seconds = int64_t(local.tm_hour) * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    return FromMSecs(day * MSecsPerDay + seconds * 1000 + wall.tv_nsec / 1000000);
}

TDateTime TDateTime::Today()
{
    return Now().DateOnly();
}

int64_t TDateTime::DayNumber() const
{
    return FloorDiv(m_ms, MSecsPerDay);
}

QDate TDateTime::Date() const
{
    return QDate::fromJulianDay(DayNumber() + kEpochJulian);
}

QTime TDateTime::Time() const
{
    return QTime::fromMSecsSinceStartOfDay(int(TimeMSecs()));
}

TDateTime TDateTime::AddMonths(int months) const
{
    // QDate::addMonths clamps the day to the target month's length.
    return FromQDate(Date().addMonths(months), Time());
}

QString TDateTime::ToDateText() const
{
    char buf[32];
    // DateChars fills buf while the arguments are evaluated, before fromLatin1 reads it.
    return QString::fromLatin1(buf, DateChars(DayNumber(), buf));
}

int TDateTime::ToSqlChars(char *out) const
{
    char *p = out + DateChars(DayNumber(), out);
    const int64_t t = TimeMSecs();
    *p++ = ' ';
    p = Digits(p, t / 3600000, 2);
    *p++ = ':';
    p = Digits(p, t / 60000 % 60, 2);
    *p++ = ':';
    p = Digits(p, t / 1000 % 60, 2);
    // Written only when not zero, and always with three digits: 5 ms becomes ".005".
    if (const int64_t ms = t % 1000) {
        *p++ = '.';
        p = Digits(p, ms, 3);
    }
    *p = '\0';
    return int(p - out);
}

QString TDateTime::ToSqlText() const
{
    char buf[SqlCharsSize];
    return QString::fromLatin1(buf, ToSqlChars(buf));
}

std::optional<TDateTime> TDateTime::FromSqlText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int msec = 0;
    if (m.hasCaptured(7)) {
        QString z = m.captured(7);
        // The digits are a decimal fraction, so zeros go on the right: ".5" is 500 ms and ".05" is
        // 50 ms.
        while (z.size() < 3)
            z += QLatin1Char('0');
        msec = z.toInt();
    }
    // The pattern checks only the shape. TryEncode turns away values such as month 13 or hour 24,
    // and parts left out count as zero.
    return TryEncode(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     m.hasCaptured(4) ? m.captured(4).toInt() : 0,
                     m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
}
