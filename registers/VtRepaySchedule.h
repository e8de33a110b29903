// The repayment progress of a loan or receivable repaid by instalments: every
// transaction booked on the account with what is still owed after it, then
// the instalments still to come at the rate valid on each date, and last the
// balloon payment. Computed from the book every time it is shown.
#pragma once

#include "VtAccount.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QList>
#include <QString>

// The loan terms the schedule works from.
struct TRepayTerms
{
    bool Debt = true;          // a debt (the account owes) rather than a receivable
    int PayMode = 0;           // 1 equal instalments, 2 equal principal
    int PayPeriod = 1;         // months between instalments
    int TotalTimes = 0;        // instalments in all, the balloon included
    Money BalloonEnd;          // the last, larger instalment; 0 for none
    TDateTime LoanOpenDate;
};

// A transaction booked on the account (the account on side A).
struct TRepayBooked
{
    int TranID = 0;
    TDateTime TranDate;
    TTranType TranType = ttNone;
    QString ShortName;
    Money Fee;
    Money CreditA;
    Money DebitA;
};

enum class TRepayRowKind { Booked, Projected, Balloon };

// One row of the progress grid. A balloon row carries only the instalment,
// date, type, principal and rate; a projected one has no TranID.
struct TRepayRow
{
    TRepayRowKind Kind = TRepayRowKind::Booked;
    int TranID = 0;
    int Instalment = 0;        // 0: not an instalment (shown empty)
    TDateTime Date;
    QString TypeName;
    Money Interest;
    Money Principal;
    Money Total;
    Money LeftTotal;
    Money LeftPrincipal;
    Money LeftInterest;
    Money Rate;
};

// The schedule from terms, rates and booked records (in date order). The
// first instalment still due falls on the open date advanced by
// bookedInstalments periods (the instalments booked on the account), or one
// period after the month of the last instalment among the booked records when
// that is later.
QList<TRepayRow> BuildRepaySchedule(const TRepayTerms &terms, const TRepayRateList &rates,
                                    const QList<TRepayBooked> &booked, int bookedInstalments);

// The schedule of an account read from the book.
QList<TRepayRow> RepayScheduleOf(TGlobalObject &global, TAcctRightDebtItem &acct);
