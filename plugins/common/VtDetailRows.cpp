/*
 * Cuts and tests single rows of a source, each function working on its arguments alone.
 */
#include "VtDetailRows.h"

#include "VtError.h"
#include "VtOutsideText.h"

TDateTime SameYearEndDate(const TDateTime &End, const TDateTime &Start)
{
    if (End.Year() == Start.Year())
        return End;
    // A range from 2023-11-05 to 2024-02-10 ends on 2023-12-31.
    return TDateTime::Encode(Start.Year(), 12, 31);
}

bool TDetailRange::Contains(const QString &dateText) const
{
    const std::optional<TDateTime> date = VtReadOutsideDate(dateText, vdfSeparated | vdfCompact);
    if (!date)
        throw EVtError(QStringLiteral("日期无效：") + dateText);
    const int64_t day = date->DayNumber();
    // Whole day numbers are compared, so a row of the end day counts even when End stands at
    // midnight.
    return day >= From.DayNumber() && day <= End.DayNumber();
}

QString VtRowField(const QStringList &row, int position)
{
    return position >= 0 && position < row.size() ? row.at(position) : QString();
}

QString VtRowFieldLeft(const QStringList &row, int position, int count)
{
    return VtRowField(row, position).left(count);
}

QString VtRowText(const QStringList &row)
{
    return row.join(QLatin1Char('\n'));
}
