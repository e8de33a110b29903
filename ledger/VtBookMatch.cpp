/*
 * Pairs records arriving from outside with stored ones and words the messages about the repeats.
 * Each successful Claim adds its TranID to FTaken, so one object has to serve a whole run of
 * records. A fresh object would hand out the same stored record again.
 */
#include "VtBookMatch.h"

#include "VtGlobal.h"
#include "VtUtils.h"

int TVtBookMatch::Claim(const TVtOutsideRecord &record)
{
    if (record.AcctID <= 0)
        return 0;
    // The half-open range from this midnight to the next matches stored times of any hour within
    // the day.
    const TDateTime day = record.Date.DateOnly();
    // The account's index (AcctIDA, TranDate) finds the day's records, so
    // the cost does not grow with the book.
    TVtQueryPtr q = FGlobal.OpenSql(
        QStringLiteral("SELECT R.TranID,D.Payee,D.Comment FROM TranRecord R LEFT JOIN TranDetail D"
                       " ON D.DetailID=R.DetailID WHERE R.AcctIDA=:AcctID AND R.TranDate>=:Day AND R.TranDate<:Next"
                       " AND R.DebitA=:Debit AND R.CreditA=:Credit ORDER BY R.TranID"),
        QVariantList{record.AcctID, ToVariant(day), ToVariant(day.AddDays(1)), ToVariant(record.Debit),
                     ToVariant(record.Credit)});
    int found = 0;
    const QString payee = record.Payee.trimmed();
    const QString comment = record.Comment.trimmed();
    // Stops at the lowest free TranID. With identical records 5 and 8, the first claim gets 5, the
    // second 8, the third 0.
    for (q->First(); !q->Eof() && found == 0; q->Next()) {
        const int id = NullToInt(q->Fields(0).Value());
        if (!FTaken.contains(id) && NullToStr(q->Fields(1).Value()).trimmed() == payee
            && NullToStr(q->Fields(2).Value()).trimmed() == comment)
            found = id;
    }
    FGlobal.CloseSql(q);
    if (found > 0)
        FTaken.insert(found);
    return found;
}

QString VtRepeatCountText(int total, int repeats)
{
    return QStringLiteral("共有%1笔要导入的流水，其中%2笔与账本中已有记录相同。").arg(total).arg(repeats);
}

QString VtRepeatQuestion(int total, int repeats)
{
    return VtRepeatCountText(total, repeats)
           + QStringLiteral("\n选“是”跳过这%1笔，只导入其余的；选“否”全部导入；选“取消”不导入。").arg(repeats);
}

QString VtRepeatSkipped()
{
    return QStringLiteral("未导入：与账本中已有记录相同");
}
