// SQL text with its values: what every report condition and every report
// statement builder hands on, and the whole-day date window every page and
// report that lists a period uses.
//
// Report statements are assembled from pieces (a page's template, the
// filter's conditions, a date window, the caller's extra condition). Each
// piece carries its own values behind plain "?" placeholders, in the order
// they stand in its text; joining pieces joins the values in the same order,
// so the finished statement binds by position. No value the user typed or
// picked is ever written into the text.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct TReportSql
{
    QString Text;
    QVariantList Values;

    TReportSql() = default;
    TReportSql(const QString &AText) : Text(AText) {}
    TReportSql(const char *AText) : Text(QString::fromUtf8(AText)) {}
    TReportSql(const QString &AText, const QVariantList &AValues) : Text(AText), Values(AValues) {}

    bool IsEmpty() const { return Text.isEmpty(); }

    TReportSql &operator+=(const TReportSql &AOther)
    {
        Text += AOther.Text;
        Values += AOther.Values;
        return *this;
    }
    // Appends text that holds no placeholder.
    TReportSql &operator+=(const QString &AText)
    {
        Text += AText;
        return *this;
    }
    TReportSql &operator+=(const char *AText)
    {
        Text += QString::fromUtf8(AText);
        return *this;
    }
    // Appends one placeholder and its value.
    TReportSql &Bind(const QVariant &AValue)
    {
        Text += QStringLiteral(":P");
        Values << AValue;
        return *this;
    }

    bool operator==(const TReportSql &AOther) const { return Text == AOther.Text && Values == AOther.Values; }
};

inline TReportSql operator+(TReportSql ALeft, const TReportSql &ARight)
{
    ALeft += ARight;
    return ALeft;
}
inline TReportSql operator+(TReportSql ALeft, const QString &ARight)
{
    ALeft += ARight;
    return ALeft;
}
inline TReportSql operator+(TReportSql ALeft, const char *ARight)
{
    ALeft += ARight;
    return ALeft;
}

// The value of a date placeholder: the day as "YYYY-MM-DD 00:00:00".
QVariant VtSqlDay(const TDateTime &ADate);
// The value of an amount placeholder (the plain decimal the book stores).
QVariant VtSqlAmount(Money AValue);
// A date window over whole days: AField >= the first day and AField < the
// day after the last, so every line dated on the two days themselves, at
// any time of day, is inside and nothing of the day before or after is.
TReportSql VtSqlDayWindow(const QString &AField, const TDateTime &AFromDate, const TDateTime &AEndDate);
// The number of ":Name" placeholders of a text (outside quoted literals).
int VtSqlPlaceholderCount(const QString &AText);
// Replaces every occurrence of AMarker (compared without regard to letter
// case) by AInsert in one pass that never looks at inserted text again;
// the values of each inserted copy go between the template's own values
// where the copy stands.
TReportSql VtSqlReplace(const TReportSql &ATemplate, const QString &AMarker, const TReportSql &AInsert);
// The text for LIKE ... ESCAPE '\' that matches AText anywhere: "\", "%"
// and "_" escaped, "%" around it.
QString VtSqlLikeContains(const QString &AText);
