/*
 * Shows a wealth-management account by giving the shared investment page the texts, entry actions
 * and register columns of this kind of account. The base class loads the register from the column
 * list passed in LoadToGrid, while ShowHoldList runs its own query and fills GridHoldList itself.
 * Both the detail fields and the holdings depend on FAcctObject, which is tested for null before
 * use.
 */
#include "AcctBankPageUnit.h"
#include "VtRegisterData.h"

#include "VtInstitutionCombo.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtSummary.h"

#include <QComboBox>
#include <QLabel>

namespace {

const TAcctInveKindPage::TKind BankKind{
    .PageName = "AcctBankFinancePage",
    .HelpTopic = "ATBANKFINANCE",
    .AllObje = "所有理财产品",
    .HoldObje = "持仓理财产品",
    .SelTran = "选中理财产品明细",
    .UpdatePrice = "理财产品概况",
    .ObjeCaption = "理财产品",
    .AddType = ttBankBuy,
    .OwnItem = &TAcctInveKindPage::ItemOf<TAcctBankItem>,
};

} // namespace

TAcctBankFinancePage::TAcctBankFinancePage(QWidget *parent) : TAcctInveKindPage(BankKind, parent)
{
    KindActions = BuildEntryActions(
        {
            {"atbankbuy", "申购", ttBankBuy, false, false},
            {"atbankwithdraw", "赎回", ttBankWithDraw, false, false},
            {"atbankadjust", "调整", ttBankAdjust, false, false},
            {"atbankbonus", "分红", ttBankBonus, false, false},
        },
        QStringLiteral("其它活动"));
    // Headers and cells are matched by position to the bank column numbers, so a new column needs
    // its number before bankCount and its header at the same place in this list.
    GridHoldList->SetColCount(bankCount);
    GridHoldList->SetHeaders({QStringLiteral("代码"), QStringLiteral("理财产品"), QStringLiteral("机构"),
                              QStringLiteral("购买日期"), QStringLiteral("到期日期"), QStringLiteral("余额"),
                              QStringLiteral("占比%"), QStringLiteral("预期收益率%")});
    // The product's id stays in the row at zero width, so it can be read from the grid without
    // being seen.
    GridHoldList->SetColWidths(bankID, 0);
    AlignHoldColumns({bankName, bankCompany, bankBegin, bankEnd});
    GridHoldList->SetMoneyColumn(bankRate, 2);
    vclacctinstitution =
        AddInstitutionEdit(QStringLiteral("银行机构："), QStringLiteral("银行机构"), QStringLiteral("确实要修改银行机构吗？"));
}

TAcctBankFinancePage::~TAcctBankFinancePage() = default;

void TAcctBankFinancePage::ShowAcctDetail()
{
    TAcctInveKindPage::ShowAcctDetail();
    if (FAcctObject)
        vclacctinstitution->setText(FAcctObject->Institution());
}

void TAcctBankFinancePage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    // The order has to follow the register column numbers: type and product come first, so the
    // amount lands in colBankAmount (6), then gain (7), cash (8) and comment (9).
    LoadKindRegister(AFromDate, AToDate,
                     {StoredColumn(QStringLiteral("交易类型"), QStringLiteral("ShortName"), false),
                      StoredColumn(QStringLiteral("理财产品"), QStringLiteral("ObjeName"), false), AmountColumn(true),
                      GainColumn(QStringLiteral("实际盈亏")), CashColumn(),
                      StoredColumn(QStringLiteral("备注"), QStringLiteral("Comment"), false)},
                     {QStringLiteral("0")});
}

void TAcctBankFinancePage::ShowHoldList()
{
    // Cleared before the account is tested, so a page without an account shows no products of an
    // earlier one.
    GridHoldList->ClearRows();
    if (!FAcctObject)
        return;
    TGlobalObject &global = FAcctObject->Global();
    // A product's balance is its units held at its currency's rate: the
    // base currency, whatever the product is sold in.
    QString sql = QStringLiteral("SELECT  Y.*,W.Balance FROM"
                                 " (SELECT  A.ObjeID,SUM(a.Quantity*c.Price)  As  Balance"
                                 " FROM AcctBalance  a,ObjeBankFinance b,ObjeCurrency c"
                                 " WHERE a.AcctID=:AcctID AND a.ObjeID=b.ObjeID  AND a.CurrID=c.ObjeID"
                                 "  GROUP BY a.ObjeID) W,"
                                 " ObjeBankFinance Y WHERE W.ObjeID=Y.ObjeID");
    // The statement ends inside its outer WHERE, so the clause can simply be appended. It tests
    // the grouped sum: only a product whose balance comes to exactly zero drops out.
    if (FHeldObjeOnly)
        sql += QStringLiteral(" AND W.Balance<>0");
    auto q = global.OpenSql(sql, QVariantList{FAcctObject->ID()});
    Money total;
    // Kept per row because a share needs the total, which is known only after the last product is
    // read.
    QList<Money> balances;
    int row = 0;
    const auto field = [&q](const char *name) { return q->FieldByName(QString::fromLatin1(name)).Value(); };
    for (q->First(); !q->Eof(); q->Next()) {
        const Money balance = NullToCurr(field("Balance"));
        total += balance;
        balances << balance;
        ++row;
        GridHoldList->SetRowCount(row + 1);
        GridHoldList->SetCells(bankID, row, NullToStr(field("ObjeID")));
        GridHoldList->SetCells(bankName, row, NullToStr(field("ObjeName")));
        GridHoldList->SetCells(bankCompany, row, NullToStr(field("Company")));
        GridHoldList->SetCells(bankBegin, row, HideEmptyDate(VarToDateStr(field("BeginDate"))));
        GridHoldList->SetCells(bankEnd, row, HideEmptyDate(VarToDateStr(field("EndDate"))));
        GridHoldList->SetCells(bankBalance, row, balance.ToString());
        // A product without a rate shows a blank cell, not a rate of 0.
        const QVariant rate = field("MarginRate");
        GridHoldList->SetCells(bankRate, row, rate.isNull() ? QString() : NullToCurr(rate).ToString());
    }
    global.CloseSql(q);
    // One blank row when there is no product.
    GridHoldList->SetRowCount(qMax(row, 1) + 1);
    // A zero total would be divided by, so the shares then stay blank, as they do for a product
    // whose balance is not positive. Balances of 300 and 100 give 75.00 and 25.00. Grid row r
    // belongs to balances[r - 1], since row 0 holds the headers.
    if (!total.IsZero())
        for (int r = 1; r <= row; ++r)
            if (const Money balance = balances.at(r - 1); balance > Money())
                GridHoldList->SetCells(bankShare, r, (balance * Money::FromUnits(100) / total).ToFixed(2));
    // The list is in the base currency: named so when the account is not.
    (FAcctObject->CurrID() == global.Code().SC_BASECURR() ? TVtSummary().Amount(QStringLiteral("总市值"), total)
                                                           : VtBaseTotal(global, QStringLiteral("总市值"), total))
        .ShowIn(lblholdsum);
}

void TAcctBankFinancePage::ShowHoldTotal()
{
}
