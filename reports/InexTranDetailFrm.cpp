#include "InexTranDetailFrm.h"

#include "ReportMasterInexFrm.h"
#include "VtGlobal.h"

namespace {

// A category ID of the book (not 0 or 1, which mean all income or expense).
bool IsCategory(int AID)
{
    return AID >= VtGlobalObject()->Code().SC_InExLow();
}

QString SubjectColumn(TShowDetailWay AWay)
{
    switch (AWay) {
    case sdwTranTag:
        return QStringLiteral("TranTag");
    case sdwTranPlace:
        return QStringLiteral("TranPlace");
    default:
        return QStringLiteral("Payee");
    }
}

TReportSql Period(const QString &AField, const TInexDetailSubject &S)
{
    return VtSqlDayWindow(AField, S.FromDate, S.ToDate);
}

// The lines of the subject's categories: all of one type (ID 0 or 1, through
// the category table ACategories), the category with its children, or the
// category alone.
TReportSql CategoryCondition(const TInexDetailSubject &S, const QString &ACategories)
{
    TReportSql s;
    if (!IsCategory(S.CategoryID)) {
        s += QStringLiteral(" AND a.AcctID=") + ACategories + QStringLiteral(".CategoryID AND ") + ACategories
             + QStringLiteral(".CategoryType=");
        s.Bind(S.CategoryID);
    } else if (S.ChildIn) {
        s += QStringLiteral(" AND a.AcctID IN ") + VtInexDetailCategoryList(S.CategoryID);
    } else {
        s += QStringLiteral(" AND a.AcctID=");
        s.Bind(S.CategoryID);
    }
    return s;
}

// The payee, tag or place of the subject (none when empty), the period and
// the categories of the detail rows (AAlias: the detail table).
TReportSql SubjectCondition(const TInexDetailSubject &S, const QString &AAlias)
{
    TReportSql s;
    if (!S.ObjeName.isEmpty()) {
        s += QStringLiteral(" AND ") + AAlias + QLatin1Char('.') + SubjectColumn(S.ShowWay) + QStringLiteral("=");
        s.Bind(S.ObjeName);
    }
    s += Period(QStringLiteral("a.TranDate"), S);
    if (IsCategory(S.CategoryID))
        s += QStringLiteral(" AND ") + AAlias + QStringLiteral(".CategoryID IN ") + VtInexDetailCategoryList(S.CategoryID);
    return s;
}

} // namespace

TReportSql VtInexDetailCategoryList(int ACategoryID)
{
    return VtCategoryIdList(ACategoryID);
}

TReportSql VtInexDetailSql(const TInexDetailSubject &S)
{
    const QString from = QStringLiteral(" FROM TranBill a,TypeTran b,AcctBasic c,ObjeCurrency d,TranDetail e");
    if (S.ShowWay == sdwInex) {
        TReportSql s(QStringLiteral(" SELECT a.TranID,a.TranDate,a.TranType,c.AcctName,d.ChineseName,a.Debit,a.Credit,"
                                    "a.Debit*d.price AS MDebit,a.Credit*d.price AS MCredit,b.FullName,e.Payee,e.Comment")
                     + from);
        if (!IsCategory(S.CategoryID))
            s += QStringLiteral(",InexCategory f");
        s += QStringLiteral(" WHERE a.TranType=b.TypeID AND a.RelateAcct=c.AcctID AND a.CurrID=d.ObjeID AND a.TranID=e.TranID");
        s += CategoryCondition(S, QStringLiteral("f"));
        s += Period(QStringLiteral("a.TranDate"), S) + QStringLiteral(" ORDER BY a.TranDate");
        return s;
    }
    TReportSql s(QStringLiteral(" SELECT a.TranID,a.TranDate,a.TranType,c.AcctName,d.ChineseName,a.Debit AS Credit,"
                                "a.Credit AS Debit,a.Debit*d.price AS MCredit,a.Credit*d.price AS MDebit,b.FullName,e.Payee,"
                                "e.Comment")
                 + from
                 + QStringLiteral(" WHERE a.TranType=b.TypeID AND a.AcctID=c.AcctID AND a.CurrID=d.ObjeID AND a.TranID=e.TranID"));
    s += SubjectCondition(S, QStringLiteral("e")) + QStringLiteral(" ORDER BY a.TranDate");
    return s;
}

TReportSql VtInexDetailTotalsSql(const TInexDetailSubject &S)
{
    if (S.ShowWay == sdwInex) {
        TReportSql s(QStringLiteral(" SELECT SUM(a.Credit*b.Price),SUM(a.Debit*b.Price) FROM TranBill a,ObjeCurrency b"));
        if (!IsCategory(S.CategoryID))
            s += QStringLiteral(",InexCategory c");
        s += QStringLiteral(" WHERE a.CurrID=b.ObjeID") + Period(QStringLiteral("a.TranDate"), S);
        return s + CategoryCondition(S, QStringLiteral("c"));
    }
    // the lines the grid lists: account lines of the subject
    TReportSql s(QStringLiteral(" SELECT SUM(a.Debit*b.Price),SUM(a.Credit*b.Price)"
                                " FROM TranBill a,ObjeCurrency b,TranDetail c,AcctBasic d"
                                " WHERE a.CurrID=b.ObjeID AND a.TranID=c.TranID AND a.AcctID=d.AcctID"));
    return s + SubjectCondition(S, QStringLiteral("c"));
}

QString VtInexDetailSumText(Money AIncome, Money AExpense)
{
    return QStringLiteral("人民币收入：") + MoneyToStr(AIncome, false) + QStringLiteral(" 支出：")
           + MoneyToStr(AExpense, false) + QStringLiteral(" 差额：") + MoneyToStr(AIncome - AExpense, false);
}
