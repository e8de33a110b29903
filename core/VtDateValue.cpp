#include "VtDateValue.h"
#include "VtError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {
// Julian day of 1899-12-30, day number 0.
constexpr qint64 kEpochJulian = 2415019;

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

TDateTime TDateTime::FromDays(double days)
{
    return FromMSecs(int64_t(std::llround(days * double(MSecsPerDay))));
}

TDateTime TDateTime::FromQDate(const QDate &date, const QTime &time)
{
    const int64_t day = date.toJulianDay() - kEpochJulian;
    const int64_t ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    return FromMSecs(day * MSecsPerDay + ms);
}

std::optional<TDateTime> TDateTime::TryEncode(int year, int month, int day,
                                              int hour, int minute, int second, int msec)
{
    if (year < 1 || year > 9999)
        return std::nullopt;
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
    const QDateTime now = QDateTime::currentDateTime();
    return FromQDate(now.date(), now.time());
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
    const QDate d = Date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString TDateTime::ToSqlText() const
{
    const int64_t t = TimeMSecs();
    const int h = int(t / 3600000), m = int(t / 60000 % 60), s = int(t / 1000 % 60), ms = int(t % 1000);
    QString text = ToDateText() + QStringLiteral(" %1:%2:%3")
                                      .arg(h, 2, 10, QLatin1Char('0'))
                                      .arg(m, 2, 10, QLatin1Char('0'))
                                      .arg(s, 2, 10, QLatin1Char('0'));
    if (ms)
        text += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
    return text;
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
        while (z.size() < 3)
            z += QLatin1Char('0');
        msec = z.toInt();
    }
    return TryEncode(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     m.hasCaptured(4) ? m.captured(4).toInt() : 0,
                     m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
}
