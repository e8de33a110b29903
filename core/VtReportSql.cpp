/*
 * Builds pieces of SQL whose values travel beside the text, so a helper that joins or cuts text
 * must keep the values in placeholder order. VtSqlReplace relies on the placeholder count to know
 * which template values belong before an insertion. Field names and aliases enter the text
 * unescaped and must come from code, not from typed input.
 */
#include "VtReportSql.h"

QVariant VtSqlDay(const TDateTime &ADate)
{
    return QVariant::fromValue(ADate.DateOnly());
}

QVariant VtSqlAmount(Money AValue)
{
    return QVariant::fromValue(AValue);
}

// The piece opens with AND, so it has to follow an existing condition. For 2024-03-01 to
// 2024-03-31 it binds 2024-03-01 and 2024-04-01.
TReportSql VtSqlDayWindow(const QString &AField, const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    TReportSql s;
    s += QStringLiteral(" AND ") + AField + QStringLiteral(">=");
    s.Bind(VtSqlDay(AFromDate));
    s += QStringLiteral(" AND ") + AField + QStringLiteral("<");
    s.Bind(VtSqlDay(AEndDate.DateOnly().AddDays(1)));
    return s;
}

namespace {

// Calls AVisit(position) for every ":Name" placeholder outside quoted
// literals and comments (the database numbers each occurrence in order).
template <class Visit>
void ForEachPlaceholder(const QString &AText, Visit &&AVisit)
{
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AText.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (AText.at(j) == c) {
                    // A doubled quote stays inside the literal: in 'a'':b' the scan goes on and :b
                    // is not counted.
                    if (j + 1 < n && AText.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && AText.at(i + 1) == QLatin1Char('*')) {
            const qsizetype j = AText.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n
                   && (AText.at(i + 1).isLetter() || AText.at(i + 1) == QLatin1Char('_'))) {
            AVisit(i);
            while (i + 1 < n && (AText.at(i + 1).isLetterOrNumber() || AText.at(i + 1) == QLatin1Char('_')))
                ++i;
        }
    }
}

} // namespace

int VtSqlPlaceholderCount(const QString &AText)
{
    int count = 0;
    ForEachPlaceholder(AText, [&](qsizetype) { ++count; });
    return count;
}

// With the template "x=:P AND @ AND y=:P" holding 1 and 2, replacing @ by "z=:P" holding 9 gives
// the values 1, 9, 2. Each stretch between markers is counted on its own, so a marker must stand
// outside quotes and comments.
TReportSql VtSqlReplace(const TReportSql &ATemplate, const QString &AMarker, const TReportSql &AInsert)
{
    // An empty marker would be found at the same position again and again, and the loop would not
    // end.
    if (AMarker.isEmpty())
        return ATemplate;
    TReportSql out;
    int usedValues = 0;
    qsizetype from = 0;
    auto copyTemplate = [&](qsizetype to) {
        const QString part = ATemplate.Text.mid(from, to - from);
        const int count = VtSqlPlaceholderCount(part);
        out.Text += part;
        out.Values += ATemplate.Values.mid(usedValues, count);
        usedValues += count;
    };
    for (qsizetype at = ATemplate.Text.indexOf(AMarker, 0, Qt::CaseInsensitive); at >= 0;
         at = ATemplate.Text.indexOf(AMarker, from, Qt::CaseInsensitive)) {
        copyTemplate(at);
        out += AInsert;
        from = at + AMarker.size();
    }
    copyTemplate(ATemplate.Text.size());
    out.Values += ATemplate.Values.mid(usedValues);
    return out;
}

QString VtSqlLikeContains(const QString &AText)
{
    QString escaped;
    escaped.reserve(AText.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : AText) {
        // The backslash is escaped as well, being the escape character itself: 5%_a becomes
        // %5\%\_a%.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

QString VtInexBasisSql(TVtInexBasis ABasis, const QString &ALine, const QString &ACategory)
{
    switch (ABasis) {
    case ibCashFlow:
        return QStringLiteral(" AND ") + ALine + QStringLiteral(".CashFlow<>0");
    case ibOrdinary:
        return QStringLiteral(" AND ") + ACategory + QStringLiteral(".InexAttr=1");
    case ibActual:
        break;
    }
    // ibActual leaves the switch to reach this condition.
    return QStringLiteral(" AND ") + ALine + QStringLiteral(".GainLoss<>0");
}

QString VtInexBasisName(TVtInexBasis ABasis)
{
    switch (ABasis) {
    case ibCashFlow:
        return QStringLiteral("现金流量");
    case ibOrdinary:
        return QStringLiteral("日常收支");
    case ibActual:
        break;
    }
    return QStringLiteral("实际收支");
}
