/*
 * Builds the text of a delete confirmation from what is stored, not from the fields of the
 * transaction object, which lends only its book and its TranID. One query gathers the record with
 * its type, category, account and currency names, and the result becomes one line of text per
 * fact.
 */
#include "VtTranQuestion.h"

#include "VtGlobal.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"

#include <QStringList>

QString VtTranDeleteQuestion(const TTransact &transact)
{
    const QString question = QStringLiteral("确实要删除这笔记录吗？");
    // The outer joins keep the record in the result when it has no category, account or currency
    // to match; the missing names then leave their part of the text out.
    TVtQueryPtr q = transact.Global().OpenSql(
        QStringLiteral("SELECT R.TranDate,R.TranType,T.ShortName,F.CategoryName,R.DebitA,R.CreditA,R.Amount,"
                       "E.AcctName,C.ObjeName FROM TranRecord R LEFT JOIN TypeTran T ON T.TypeID=R.TranType "
                       "LEFT JOIN TranDetail D ON D.DetailID=R.DetailID LEFT JOIN InexCategory F ON "
                       "F.CategoryID=D.CategoryID LEFT JOIN AcctBasic E ON E.AcctID=R.AcctIDA LEFT JOIN ObjeList C "
                       "ON C.ObjeID=R.CurrIDA WHERE R.TranID=:TranID"),
        QVariantList{transact.TranID()});
    q->First();
    if (q->Eof())
        return question;
    const auto value = [&q](const char *name) { return q->Value(QString::fromLatin1(name)); };
    // The amount the record moves on its first account, as its register
    // shows it; a record with no such line (a split's head) by its total.
    Money amount = NullToCurr(value("DebitA"));
    // Example: with DebitA 0 and CreditA 25 the text shows 25; Amount is reached only when both
    // are zero.
    if (amount.IsZero())
        amount = NullToCurr(value("CreditA"));
    if (amount.IsZero())
        amount = NullToCurr(value("Amount"));
    QString money = VtFormatMoney(amount);
    const QString currency = NullToStr(value("ObjeName")).trimmed();
    if (!currency.isEmpty())
        money += QStringLiteral("（") + currency + QStringLiteral("）");
    QStringList lines{question,
                      QStringLiteral("日期：") + NullToDate(value("TranDate")).ToDateText(),
                      QStringLiteral("类型：") + VtTranRowCaption(NullToStr(value("ShortName")),
                                                                 NullToInt(value("TranType")),
                                                                 NullToStr(value("CategoryName")).trimmed()),
                      QStringLiteral("金额：") + money};
    const QString account = NullToStr(value("AcctName"));
    if (!account.isEmpty())
        lines << QStringLiteral("账户：") + account;
    return lines.join(QLatin1Char('\n'));
}
