// Date-time value of the book.
//
// Held as whole milliseconds since 1899-12-30 00:00:00.000, the day the
// program's day numbers count from, so day arithmetic is exact and a month end
// "23:59:59.999" survives a round trip. No time zone is involved anywhere: a
// book's dates are the user's calendar dates.
//
// In the book every date and date-time column holds text
// "YYYY-MM-DD HH:MM:SS" (00:00:00 for a pure date, ".zzz" appended when the
// value carries milliseconds), so text comparison orders them and strftime()
// reads them.
#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

class TDateTime
{
public:
    static constexpr int64_t MSecsPerDay = 86400000;

    constexpr TDateTime() = default; // 1899-12-30 00:00:00, day number 0

    static constexpr TDateTime FromMSecs(int64_t ms) { TDateTime d; d.m_ms = ms; return d; }
    // From the classic day number (whole days since 1899-12-30 plus the
    // fraction of the day), rounded to the millisecond.
    static TDateTime FromDays(double days);
    static TDateTime FromDayNumber(int64_t day) { return FromMSecs(day * MSecsPerDay); }
    static TDateTime FromQDate(const QDate &date, const QTime &time = QTime(0, 0));
    // Encodes a date and time; empty when any part is out of range.
    static std::optional<TDateTime> TryEncode(int year, int month, int day,
                                              int hour = 0, int minute = 0, int second = 0, int msec = 0);
    // As TryEncode, raising EVtError for an impossible date or time.
    static TDateTime Encode(int year, int month, int day,
                            int hour = 0, int minute = 0, int second = 0, int msec = 0);
    // The current local date and time of the user's clock. Every "now" and
    // "today" of the program comes from here, so tests can pin the clock.
    static TDateTime Now();
    // Today at 00:00:00.
    static TDateTime Today();
    // Pins Now() to a fixed value (tests); an empty value releases the clock.
    static void PinNow(std::optional<TDateTime> value);

    constexpr int64_t MSecs() const { return m_ms; }
    double ToDays() const { return double(m_ms) / double(MSecsPerDay); }
    // Whole days since 1899-12-30 (the date part's day number).
    int64_t DayNumber() const;
    // Milliseconds since midnight.
    int64_t TimeMSecs() const { return m_ms - DayNumber() * MSecsPerDay; }

    TDateTime DateOnly() const { return FromDayNumber(DayNumber()); }
    QDate Date() const;
    QTime Time() const;
    int Year() const { return Date().year(); }
    int Month() const { return Date().month(); }
    int Day() const { return Date().day(); }
    bool HasTime() const { return TimeMSecs() != 0; }

    TDateTime AddMSecs(int64_t ms) const { return FromMSecs(m_ms + ms); }
    // n x 24 hours; the time of day is kept.
    TDateTime AddDays(int64_t days) const { return FromMSecs(m_ms + days * MSecsPerDay); }
    // Calendar months; the day is clamped to the target month's length and the
    // time of day kept.
    TDateTime AddMonths(int months) const;

    // "YYYY-MM-DD HH:MM:SS", with ".zzz" only when there are milliseconds.
    QString ToSqlText() const;
    // The same text into out (at least SqlCharsSize bytes, NUL-terminated);
    // returns its length.
    static constexpr int SqlCharsSize = 40;
    int ToSqlChars(char *out) const;
    // "YYYY-MM-DD".
    QString ToDateText() const;
    // Strict parse of the stored form: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.zzz]]"
    // (also with "T" between date and time). Empty for anything else.
    static std::optional<TDateTime> FromSqlText(const QString &text);

    constexpr auto operator<=>(const TDateTime &) const = default;

private:
    int64_t m_ms = 0;
};

Q_DECLARE_METATYPE(TDateTime)
