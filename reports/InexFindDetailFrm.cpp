#include "InexFindDetailFrm.h"

#include "VtGlobal.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QLoggingCategory>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcReports)

QString VtInexFindDetailBaseSql()
{
    return QStringLiteral(
        "SELECT A.TranID,A.TranType,B.CategoryType,B.CategoryName,A.TranDate,A.Debit,A.Credit,"
        "C.Price*A.Debit  AS RMBDebit,C.Price*A.Credit AS RMBCredit,C.ObjeName,D.Payee,D.Comment,E.AcctName,"
        "D.TranTag,D.TranPlace,F.CreateTime FROM TranBill A,InexCategory B,ObjeList C,TranDetail D,AcctBasic E,"
        "TranRecord F WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.TranID=F.TranID AND "
        "A.DetailID=D.DetailID AND A.AcctID>0  AND A.RelateAcct=E.AcctID  %s Order  by A.TranDate");
}

TReportSql VtInexFindDetailConditions(const TReportFilter &AOption)
{
    TReportSql s;
    s += AOption.GenBasicDateStr(QStringLiteral("A.TranDate"));
    s += AOption.GenEnterDateStr(QStringLiteral("F.CreateTime"));
    s += AOption.GenBasicAmountStr(QStringLiteral("(A.Debit+A.Credit)"));
    s += AOption.GenBasicTagStr(QStringLiteral("D.TranTag"));
    s += AOption.GenBasicCommentStr(QStringLiteral("D.Comment"));
    s += AOption.GenAcctStr(QStringLiteral("E.AcctID"));
    s += AOption.GenCateStr(QStringLiteral("B.CategoryID"));
    s += AOption.GenCurrStr(QStringLiteral("A.CurrID"));
    s += AOption.GenSecuStr(QStringLiteral("A.ObjeID"));
    s += AOption.GenPayeeStr(QStringLiteral("D.Payee"));
    s += AOption.GenBasicPlaceStr(QStringLiteral("D.TranPlace"));
    return s;
}

TReportSql VtInexFindDetailSql(const TReportFilter &AOption)
{
    return VtSqlReplace(TReportSql(VtInexFindDetailBaseSql()), QStringLiteral("%s"),
                        VtInexFindDetailConditions(AOption));
}

QString VtInexFindDetailSumText(Money AIncome, Money AExpense)
{
    return QStringLiteral("收入合计：") + MoneyToStr(AIncome, false) + QStringLiteral(" 支出合计：")
           + MoneyToStr(AExpense, false) + QStringLiteral(" 差额：") + MoneyToStr(AIncome - AExpense, false);
}

namespace {

// Runs AChange on each transaction of the rows once, each in a database
// transaction of its own; counts those that went through.
template <class Change>
int ForEachTransaction(const QList<TInexFindRow> &ARows, Change &&AChange)
{
    TGlobalObject *g = VtGlobalObject();
    QSet<int> done;
    int count = 0;
    for (const TInexFindRow &row : ARows) {
        if (done.contains(row.TranID))
            continue;
        done.insert(row.TranID);
        if (row.TranType < 0 || row.TranType >= VtEnumCount<TTranType>())
            continue;
        int ticket = 0;
        g->BeginTrans(ticket);
        try {
            std::unique_ptr<TTransact> t = CreateTransact(TTranType(row.TranType), g);
            t->LoadByID(row.TranID);
            const int result = AChange(*t, row);
            if (result < 0) { // nothing to do for this row
                g->RollBackTrans(ticket);
                continue;
            }
            if (result == 0) {
                qCDebug(lcReports) << "batch change refused for" << row.TranID << t->RulesErrorMsg();
                g->RollBackTrans(ticket);
                continue;
            }
            g->CommitTrans(ticket);
            ++count;
        } catch (const std::exception &e) {
            qCDebug(lcReports) << "batch change failed for" << row.TranID << e.what();
            g->RollBackTrans(ticket);
        }
    }
    return count;
}

} // namespace

int VtInexBatchReplace(const QList<TInexFindRow> &ARows, TInexReplaceKind AKind, const QVariant &AValue)
{
    TGlobalObject *g = VtGlobalObject();
    int categoryType = -1;
    if (AKind == irkCategory) {
        const int id = AValue.toInt();
        if (id < g->Code().SC_InExLow() || id > g->Code().SC_InExTop())
            return 0;
        auto *category = static_cast<TInexCategoryItem *>(g->InexCategoryList()->FindItemID(id));
        if (!category)
            return 0;
        categoryType = category->CateGoryType();
    } else if (AValue.toString().isEmpty()) {
        return 0;
    }
    return ForEachTransaction(ARows, [&](TTransact &t, const TInexFindRow &row) -> int {
        switch (AKind) {
        case irkCategory:
            if ((row.TranType != ttIncome && row.TranType != ttExpense) || row.CategoryType != categoryType)
                return -1;
            t.SetCategoryID(AValue.toInt());
            break;
        case irkPayee:
            t.SetPayee(AValue.toString());
            break;
        case irkTranTag:
            t.SetTranTag(AValue.toString());
            break;
        case irkComment:
            t.SetComment(AValue.toString());
            break;
        case irkTranPlace:
            t.SetTranPlace(AValue.toString());
            break;
        }
        t.SetUpdateTime(TDateTime::Now());
        return t.Modify() ? 1 : 0;
    });
}

int VtInexBatchDelete(const QList<TInexFindRow> &ARows)
{
    return ForEachTransaction(ARows, [](TTransact &t, const TInexFindRow &) -> int { return t.Delete() ? 1 : 0; });
}

QString VtInexBatchMessage(int ACount, bool ADelete)
{
    return QStringLiteral("共有") + QString::number(ACount)
           + (ADelete ? QStringLiteral("条记录被成功删除！") : QStringLiteral("条记录被成功替换！"));
}
