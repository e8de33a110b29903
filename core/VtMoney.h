// Fixed-point money with four decimals.
//
// Amounts, prices, quantities and rates live in memory as a 64-bit integer
// holding the value times 10000. The book stores them as plain decimals in
// REAL columns, so SQL can multiply amounts by prices directly; reading back
// rounds to the fourth decimal again.
//
// Rounding rules:
//  - into the money type (from a double or a decimal text) and after a product
//    or quotient of two money values: to four decimals, ties to the even
//    neighbour;
//  - to cents (RoundToCents): half away from zero.
#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

// Raises "金额超出范围": a sum, difference, product or quotient left the range
// of the money type.
[[noreturn]] void VtMoneyOverflow();

class Money
{
public:
    static constexpr int64_t Scale = 10000;
    // The book keeps amounts as REAL numbers, exact to 15 significant digits:
    // with four decimals that is any amount below 10^11 in magnitude. Amounts
    // entering the book (typed, imported, from a double) must stay below it.
    static constexpr int64_t EntryLimitUnits = 100000000000LL;
    // Raises with a clear message when the amount is at or beyond the entry
    // limit; returns it otherwise.
    static Money CheckEntry(Money value);
    static constexpr bool WithinEntryLimit(Money value)
    {
        return value.m_raw < EntryLimitUnits * Scale && value.m_raw > -EntryLimitUnits * Scale;
    }

    constexpr Money() = default;
    // An integer amount of whole units (5 is 5.0000).
    explicit constexpr Money(int units) : m_raw(int64_t(units) * Scale) {}

    static constexpr Money FromRaw(int64_t raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money FromUnits(int64_t units) { return FromRaw(units * Scale); }
    // Rounds value x 10000 to the nearest integer, ties to even. The double is
    // first written as its shortest round-trip decimal, so 0.1 + 0.2 gives
    // 0.3 and a typed 1.00005 is a true tie. An amount at or beyond the entry
    // limit raises (CheckEntry).
    static Money FromDouble(double value);
    // Exact decimal parse ("-12.3456", "1e3", ".5"); rounds beyond four decimals
    // ties-to-even. No thousands separators. Empty result on any error or
    // overflow.
    static std::optional<Money> Parse(const QString &text, QChar decimalPoint = QLatin1Char('.'));

    constexpr int64_t Raw() const { return m_raw; }
    double ToDouble() const { return double(m_raw) / double(Scale); }
    // Whole units, truncated toward zero.
    constexpr int64_t Trunc() const { return m_raw / Scale; }
    constexpr bool IsZero() const { return m_raw == 0; }

    // Plain decimal text with up to four decimals, trailing zeros dropped
    // ("12.5", "-3", "0.0001").
    QString ToString() const;
    // Fixed number of decimals (0..4), rounded half away from zero.
    QString ToFixed(int decimals) const;

    // Sums, differences and negations are checked: leaving the range raises
    // "金额超出范围" instead of wrapping round to the other sign.
    constexpr Money operator-() const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(int64_t(0), m_raw, &r))
            VtMoneyOverflow();
        return FromRaw(r);
    }
    constexpr Money operator+(Money o) const
    {
        int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r))
            VtMoneyOverflow();
        return FromRaw(r);
    }
    constexpr Money operator-(Money o) const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
            VtMoneyOverflow();
        return FromRaw(r);
    }
    // The magnitude; checked like the negation.
    constexpr Money Abs() const { return m_raw < 0 ? -*this : *this; }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Product and quotient of two money values through a 128-bit intermediate,
    // rounded once to four decimals, ties to even. Division by zero raises.
    Money operator*(Money o) const;
    Money operator/(Money o) const;
    Money operator*(int64_t n) const
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(m_raw, n, &r))
            VtMoneyOverflow();
        return FromRaw(r);
    }
    // Quotient by an integer count, rounded to four decimals, ties to even.
    Money DivInt(int64_t n) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Money)

// Rounds to two decimals, half away from zero (12.345 gives 12.35,
// -12.345 gives -12.35).
Money RoundToCents(Money value);

// An amount as the screens show it: ADecimals decimals (0..4, rounded half
// away from zero), "," between thousands, the sign in front
// ("-1,234,567.89"). Independent of the locale, like the book's own texts.
QString VtFormatMoney(Money AValue, int ADecimals = 2);
QString VtFormatMoney(double AValue, int ADecimals = 2);
// The house forms of the other figures: a price, an exchange or fee rate
// and a quantity of units take four decimals, VtFormatMoney(value,
// VtPriceDecimals) ("6.2000", as every list shows a rate); a percentage (an
// interest or growth rate) takes two, and more up to four where the figure
// has them ("1.10", "3.575", "0.00"), so a rate that is edited where it is
// shown never loses a digit.
constexpr int VtPriceDecimals = 4;
QString VtFormatPercent(Money AValue);

// Divides a 128-bit value by a positive or negative divisor, rounding the
// quotient to the nearest integer with ties to even.
int64_t VtDivRoundHalfEven(__int128 numerator, __int128 divisor);
