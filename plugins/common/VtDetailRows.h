// What every service and bank form does with one row of its source before
// it becomes a detail record: the date-range test, the row text that keyword
// tests search, and the end of a range kept in its start's year.
#pragma once

#include "VtDateValue.h"

#include <QString>
#include <QStringList>

// End when it lies in Start's calendar year; else 31 December of that year.
// The services that deliver one year per download keep their range so.
TDateTime SameYearEndDate(const TDateTime &End, const TDateTime &Start);

// The range a form gathers. Only calendar dates count: the time of day of
// the range and of the row plays no part.
struct TDetailRange
{
    TDateTime From;
    TDateTime End;

    // Whether the row's date text (already cut to its length: the year first
    // with "-", "/" or ".", or eight digits) lies within the range; raises
    // EVtError "日期无效：" and the text for any other text and for a day the
    // calendar does not have, which ends the parse.
    bool Contains(const QString &dateText) const;
};

// A row's field by position, "" past the row's end.
QString VtRowField(const QStringList &row, int position);
// The first count characters of a field (the date part of a date text).
QString VtRowFieldLeft(const QStringList &row, int position, int count);
// All fields joined by line breaks: keyword tests are substring tests on it.
QString VtRowText(const QStringList &row);
