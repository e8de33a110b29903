// Records that come in from outside (a statement's lines, a QIF file's
// records, a sync service's rows) compared with what the book already holds,
// so an import can say how many of them the book has before it enters them.
//
// A stored record repeats an outside one when it is on the same account
// (AcctIDA), on the same day, with the same DebitA and CreditA, and the same
// text (payee and memo, blanks around them ignored, a missing one read as
// empty). Each stored record answers for at most one outside record: a file
// with two genuine identical lines repeats a book holding one of them once.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"

#include <QSet>
#include <QString>

class TGlobalObject;

struct TVtOutsideRecord
{
    int AcctID = 0;
    TDateTime Date;
    Money Debit;  // DebitA: what comes into the account
    Money Credit; // CreditA: what goes out of it
    QString Payee;
    QString Comment;
};

class TVtBookMatch
{
public:
    explicit TVtBookMatch(TGlobalObject &global) : FGlobal(global) {}

    // The stored record the outside one repeats that no earlier call took;
    // 0 when there is none. The record found is taken.
    int Claim(const TVtOutsideRecord &record);
    // A stored record answered for by other means (the one a row changes):
    // Claim passes it over.
    void Take(int tranId) { FTaken.insert(tranId); }
    bool Taken(int tranId) const { return FTaken.contains(tranId); }

private:
    TGlobalObject &FGlobal;
    QSet<int> FTaken;
};

// What an import says when some of its records are in the book already:
// "共有M笔要导入的流水，其中N笔与账本中已有记录相同。"
QString VtRepeatCountText(int total, int repeats);
// The question a file import asks before entering: the count, then Yes
// skips them, No enters them all, Cancel enters nothing.
QString VtRepeatQuestion(int total, int repeats);
// The result of a record passed over because the book holds it.
QString VtRepeatSkipped();
