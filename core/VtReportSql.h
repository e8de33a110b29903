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
#include "VtUtils.h"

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

// What an income and expense figure counts: one rule for every screen that
// adds up income and expense. "实际收支", the default of the summary and the
// pages of a period, counts the lines that are a gain or a loss, whatever
// their category (a loan's principal paid as an expense counts); "现金流量"
// the lines that move money; "日常收支" the lines of the categories marked
// "统计为日常收支", which leaves such postings out. A screen that counts
// other than "实际收支" names its basis in its caption or footer.
#define VT_ENUM_TVtInexBasis(X) X(ibActual) X(ibCashFlow) X(ibOrdinary)
VT_DECLARE_ENUM(TVtInexBasis, VT_ENUM_TVtInexBasis)

// The basis as a condition " AND ..." over a category line (ALine) and its
// category (ACategory).
QString VtInexBasisSql(TVtInexBasis ABasis, const QString &ALine = QStringLiteral("A"),
                       const QString &ACategory = QStringLiteral("B"));
// The basis's name as screens show it: "实际收支", "现金流量", "日常收支".
QString VtInexBasisName(TVtInexBasis ABasis);
