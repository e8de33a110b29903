/*
 * Turns text and doubles into fixed-point amounts, multiplies, divides and rounds them, and
 * formats them for display. A double is written as decimal text and goes through Parse, so both
 * inputs share the rounding in RoundDigits. Products and quotients share VtDivRoundHalfEven, which
 * works in 128 bits and narrows its result through CheckedRaw. The display texts build on ToFixed,
 * which rounds half away from zero, unlike input and arithmetic. Parse reports failure by an empty
 * result, while the arithmetic and the entry check raise EVtError.
 */
#include "VtMoney.h"
#include "VtOutsideText.h"
#include "VtError.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t CheckedRaw(__int128 v)
{
    if (v > kMax || v < kMin)
        VtMoneyOverflow();
    return int64_t(v);
}

// Rounds the digit string keep|rest (rest being the dropped digits) to an
// integer, ties to even. Returns false on overflow.
bool RoundDigits(const std::string &keep, const std::string &rest, __int128 &out)
{
    __int128 v = 0;
    for (char c : keep) {
        v = v * 10 + (c - '0');
        // Stops long before the 128-bit accumulator could wrap; the exact 64-bit limit is tested
        // by Parse after rounding.
        if (v > (__int128(1) << 100))
            return false;
    }
    if (!rest.empty()) {
        const char first = rest[0];
        bool up = false;
        if (first > '5') {
            up = true;
        } else if (first == '5') {
            bool sticky = false;
            // A 5 is a tie only when nothing but zeros follows it: rest "50" is a tie, "501"
            // rounds up.
            for (size_t i = 1; i < rest.size(); ++i)
                if (rest[i] != '0') { sticky = true; break; }
            up = sticky || (v % 2 != 0);
        }
        if (up)
            ++v;
    }
    out = v;
    return true;
}

} // namespace

void VtMoneyOverflow()
{
    throw EVtError(QStringLiteral("金额超出范围"));
}

QString VtEntryLimitText()
{
    return QStringLiteral("金额超出可记录的范围：金额的绝对值必须小于%1").arg(VtFormatMoney(Money::FromUnits(Money::EntryLimitUnits)));
}

Money Money::CheckEntry(Money value)
{
    // Parse does not apply this limit itself, so an amount parsed directly from text can still lie
    // beyond it.
    if (!WithinEntryLimit(value))
        throw EVtError(VtEntryLimitText());
    return value;
}

int64_t VtDivRoundHalfEven(__int128 numerator, __int128 divisor)
{
    if (divisor == 0)
        throw EVtError(QStringLiteral("除数不能为零"));
    // A positive divisor lets the sign of the numerator alone decide the sign of the result.
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    const bool negative = numerator < 0;
    __int128 n = negative ? -numerator : numerator;
    __int128 q = n / divisor;
    const __int128 r = n % divisor;
    const __int128 twice = r * 2;
    // Works on magnitudes, so both signs round alike. 0.0003 x 0.5 gives 15000 / 10000: q is 1,
    // the remainder is exactly half and q is odd, so it becomes 2. 0.0001 x 0.5 gives q 0, which
    // is even and stays.
    if (twice > divisor || (twice == divisor && (q % 2) != 0))
        ++q;
    return CheckedRaw(negative ? -q : q);
}

Money Money::FromDouble(double value)
{
    // NaN and the infinities become zero without an error.
    if (!std::isfinite(value))
        return Money();
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    const auto parsed = Parse(QString::fromLatin1(buf, int(res.ptr - buf)));
    // The text of a finite double is always well formed, so an empty result here means the amount
    // is out of range.
    if (!parsed)
        throw EVtError(QStringLiteral("金额超出范围"));
    return CheckEntry(*parsed);
}

std::optional<Money> Money::Parse(const QString &input, QChar decimalPoint)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    const int n = text.size();
    bool negative = false;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::string digits;
    int fracDigits = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            // Leading zeros are not stored but still count as fraction digits below: ".05" gives
            // digits "5" and fracDigits 2.
            if (!(digits.empty() && c == QLatin1Char('0')))
                digits.push_back(char(c.unicode()));
            if (seenPoint)
                ++fracDigits;
        } else if (c == decimalPoint && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            expNegative = text[i] == QLatin1Char('-');
            ++i;
        }
        bool expDigit = false;
        for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
            expDigit = true;
            // Further exponent digits are read but ignored, which keeps the number from
            // overflowing; by then it is far outside the range anyway.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - '0');
        }
        if (!expDigit)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;
    if (digits.empty())
        return Money();

    // value = digits x 10^(exponent - fracDigits); raw = value x 10^4.
    const long k = exponent - fracDigits + 4;
    __int128 raw = 0;
    if (k >= 0) {
        // The largest raw value has 19 digits; testing first also avoids building a huge string of
        // zeros for a large exponent.
        if (long(digits.size()) + k > 19)
            return std::nullopt;
        if (!RoundDigits(digits + std::string(size_t(k), '0'), std::string(), raw))
            return std::nullopt;
    } else {
        const long keepLen = long(digits.size()) + k;
        std::string keep, rest;
        if (keepLen > 0) {
            keep = digits.substr(0, size_t(keepLen));
            rest = digits.substr(size_t(keepLen));
        } else {
            if (-keepLen > 1000)
                return Money();
            // The zeros restore the places between the fourth decimal and the first digit, so
            // 0.000009 is not mistaken for a 9 right after the cut.
            rest = std::string(size_t(-keepLen), '0') + digits;
        }
        if (keep.size() > 19 || !RoundDigits(keep, rest, raw))
            return std::nullopt;
    }
    if (negative)
        raw = -raw;
    if (raw > kMax || raw < kMin)
        return std::nullopt;
    return FromRaw(int64_t(raw));
}

QString Money::ToString() const
{
    const bool negative = m_raw < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest int64_t, which
    // has no positive counterpart.
    const unsigned long long a = negative ? 0ULL - static_cast<unsigned long long>(m_raw)
                                          : static_cast<unsigned long long>(m_raw);
    QString s = QString::number(a / Scale);
    unsigned long long frac = a % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

QString Money::ToFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    int64_t div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    const bool negative = m_raw < 0;
    unsigned long long a = negative ? 0ULL - static_cast<unsigned long long>(m_raw)
                                    : static_cast<unsigned long long>(m_raw);
    unsigned long long q = a / div;
    // 12.345 to two decimals: a = 123450, div = 100, q = 1234, and the remainder 50 doubled
    // reaches 100, so q becomes 1235.
    if ((a % div) * 2 >= static_cast<unsigned long long>(div))
        ++q; // half away from zero
    unsigned long long unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString s = QString::number(q / unit);
    if (decimals > 0)
        s += QLatin1Char('.') + QStringLiteral("%1").arg(q % unit, decimals, 10, QLatin1Char('0'));
    // Tested after rounding, so -0.004 to two decimals reads "0.00" without a sign.
    if (negative && q != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString VtFormatMoney(Money AValue, int ADecimals)
{
    QString text = AValue.ToFixed(ADecimals);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const int start = negative ? 1 : 0;
    int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.size();
    // Going from right to left keeps the remaining positions valid; stopping at start keeps a
    // comma from following the sign in "-123.00".
    for (int i = point - 3; i > start; i -= 3)
        text.insert(i, QLatin1Char(','));
    return text;
}

QString VtFormatMoney(double AValue, int ADecimals)
{
    return VtFormatMoney(Money::FromDouble(AValue), ADecimals);
}

QString VtFormatPercent(Money AValue)
{
    QString text = VtFormatMoney(AValue, VtPriceDecimals);
    // Trailing zeros of the third and fourth place only.
    for (int drop = 0; drop < VtPriceDecimals - 2 && text.endsWith(QLatin1Char('0')); ++drop)
        text.chop(1);
    return text;
}

Money Money::operator*(Money o) const
{
    // The raw product carries the scale twice, so one division by Scale restores it.
    return FromRaw(VtDivRoundHalfEven(__int128(m_raw) * o.m_raw, Scale));
}

Money Money::operator/(Money o) const
{
    // Scaling the numerator first keeps the four decimals: 1 / 3 is 100000000 / 30000, raw 3333.
    return FromRaw(VtDivRoundHalfEven(__int128(m_raw) * Scale, o.m_raw));
}

Money Money::DivInt(int64_t n) const
{
    // n is a plain count, not a scaled value, so no factor of Scale is needed.
    return FromRaw(VtDivRoundHalfEven(m_raw, n));
}

Money RoundToCents(Money value)
{
    const int64_t raw = value.Raw();
    const int64_t step = 100; // one cent in raw units
    int64_t q = raw / step;
    // The remainder takes the sign of the amount, hence the two mirrored tests. At either end of
    // the int64_t range it is too small to round outward, so q * step cannot overflow.
    const int64_t r = raw % step;
    if (r >= step / 2)
        ++q;
    else if (r <= -step / 2)
        --q;
    return Money::FromRaw(q * step);
}
