/*
 * Shows a bond account by giving the shared investment page its texts, entry actions and register
 * columns, and by listing the bonds held at their par value. Each trade's price is split into a
 * clean price and the accrued interest, which is read from the trade's WParam through
 * AccruedInterest. ShowHoldList fills the grid and the sum label first and then has ShowHoldTotal
 * add the totals for quantity and cost.
 */
#include "AcctBondPageUnit.h"

#include "VtQuantity.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtSummary.h"

#include <QLabel>
#include <QPushButton>

namespace {

const TAcctInveKindPage::TKind BondKind{
    .PageName = "AcctBondPage",
    .HelpTopic = "ATBOND",
    .AllObje = "所有债券",
    .HoldObje = "持仓债券",
    .SelTran = "选中债券明细",
    .UpdatePrice = "债券详情",
    .ObjeCaption = "债券",
    .AddType = ttBondBuy,
    .OwnItem = &TAcctInveKindPage::ItemOf<TAcctBondItem>,
};

} // namespace

TAcctBondPage::TAcctBondPage(QWidget *parent) : TAcctInveKindPage(BondKind, parent)
{
    KindActions = BuildEntryActions(
        {
            {"atbondbuy", "买入", ttBondBuy, false, false, "btnbondbuy"},
            {"atbondsell", "卖出", ttBondSell, false, false, "btnbondsell"},
            {"atbondadjust", "调整", ttBondAdjust, false, false},
            {"atbondbonus", "利息", ttBondBonus, false, false},
            {"atbondmature", "到期", ttBondMature, false, false},
            {"atbondwithdraw", "提前支取", ttBondWithDraw, false, false},
        },
        QStringLiteral("其它活动"));
    btnsecuother->setObjectName(QStringLiteral("btnother"));
    // The headers below stand in the order of the bond column numbers; bondCount is one past the
    // last of them and has to grow with any column added.
    GridHoldList->SetColCount(bondCount);
    GridHoldList->SetHeaders({QStringLiteral("代码"), QStringLiteral("债券"), QStringLiteral("类型"),
                              QStringLiteral("数量"), QStringLiteral("投资金额"), QStringLiteral("面值"),
                              QStringLiteral("利率%"), QStringLiteral("期限"), QStringLiteral("到期日")});
    GridHoldList->SetColWidths(bondID, 0);
    GridHoldList->SetMoneyColumn(bondQty, VtQuantityDecimals);
    AlignHoldColumns({bondName, bondType, bondTerm, bondEnd});
}

TAcctBondPage::~TAcctBondPage() = default;

Money TAcctBondPage::AccruedInterest(const QString &AWParam)
{
    // The text is read as a floating-point number and turned into Money at once, so the
    // subtraction in the register is done in Money and not in binary fractions.
    return Money::FromDouble(TextToFloat(AWParam));
}

void TAcctBondPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    // Both price columns use this one reading, so clean price and interest add up to the stored
    // price in each row.
    const auto accrued = [](const TVtQuery &q) { return AccruedInterest(NullToStr(q.Value(QStringLiteral("WParam")))); };
    // The price a bond trades at carries the interest accrued since the
    // last payment; the clean price is what is left of it.
    const TRegisterColumn clean{QStringLiteral("净价"), [accrued](const TVtQuery &q) {
                                    // A price of 102.50 with 1.25 in WParam shows 101.25 here and
                                    // 1.25 in the interest column.
                                    return (NullToCurr(q.Value(QStringLiteral("Price"))) - accrued(q)).ToString();
                                }, true, 4};
    const TRegisterColumn interest{QStringLiteral("应计利息"),
                                   [accrued](const TVtQuery &q) { return accrued(q).ToString(); }};
    // The position in this list decides the register column: after type and bond, the clean price
    // falls on colClean (6) and the interest on colAccrued (7), and so on to the comment on
    // colBondComment (12).
    LoadKindRegister(AFromDate, AToDate,
                     {StoredColumn(QStringLiteral("交易类型"), QStringLiteral("ShortName"), false),
                      StoredColumn(QStringLiteral("债券"), QStringLiteral("ObjeName"), false), clean, interest,
                      QuantityColumn(),
                      StoredColumn(QStringLiteral("费用"), QStringLiteral("Fee")), AmountColumn(false),
                      GainColumn(QStringLiteral("盈亏")),
                      StoredColumn(QStringLiteral("备注"), QStringLiteral("Comment"), false)},
                     {QStringLiteral("0"), QStringLiteral("0.00")});
}

void TAcctBondPage::ShowHoldList()
{
    // The old rows go even when there is no account, so the bonds of an earlier one do not stay on
    // show.
    GridHoldList->ClearRows();
    if (!FAcctObject)
        return;
    TGlobalObject &global = FAcctObject->Global();
    // X is the holdings part of the statement, from which TotalHold and HoldCost are read; Y adds
    // the bond's own data. The field names used in the loop must stay among these columns.
    auto q = global.OpenSql(
        HoldListSql(
            QStringLiteral(
                " SELECT X.*,Y.BondName,Y.ParValue,Y.AnnualRate,Y.BondType,Y.BondTerm,Y.TermUnit,Y.EndDate  FROM"),
            QStringLiteral("ObjeBond Y  WHERE X.ObjeID=Y.ObjeID"), QStringLiteral(" AND X.TotalHold<>0")),
        QVariantList{FAcctObject->ID()});
    // Bonds are valued at par.
    Money total;
    int row = 0;
    const auto field = [&q](const char *name) { return q->FieldByName(QString::fromLatin1(name)).Value(); };
    for (q->First(); !q->Eof(); q->Next()) {
        const Money qty = NullToCurr(field("TotalHold"));
        // The total takes par value times quantity: 20 bonds with a par value of 100 add 2000,
        // whatever they cost or last traded at.
        total += NullToCurr(field("ParValue")) * qty;
        ++row;
        // Row 0 holds the headers, so the first bond goes to row 1 and the grid needs one row more
        // than there are bonds.
        GridHoldList->SetRowCount(row + 1);
        GridHoldList->SetCells(bondID, row, NullToStr(field("ObjeID")));
        GridHoldList->SetCells(bondName, row, NullToStr(field("BondName")));
        GridHoldList->SetCells(bondType, row, NullToStr(field("BondType")));
        GridHoldList->SetCells(bondQty, row, VtFormatQuantity(qty));
        GridHoldList->SetCells(bondCost, row, MoneyToStr(NullToCurr(field("HoldCost")), true));
        GridHoldList->SetCells(bondPar, row, NullToStr(field("ParValue")));
        GridHoldList->SetCells(bondRate, row, NullToStr(field("AnnualRate")));
        // Number and unit are stored apart and joined without a space: 3 and 年 read 3年.
        GridHoldList->SetCells(bondTerm, row, NullToStr(field("BondTerm")) + NullToStr(field("TermUnit")));
        GridHoldList->SetCells(bondEnd, row, HideEmptyDate(VarToDateStr(field("EndDate"))));
    }
    global.CloseSql(q);
    TVtSummary().Amount(QStringLiteral("总市值"), total).ShowIn(lblholdsum);
    // Runs last, when the rows of the bonds are in place.
    ShowHoldTotal();
}

void TAcctBondPage::ShowHoldTotal()
{
    // Only quantity and cost are totalled here; the value at par stands in lblholdsum.
    WriteHoldTotal(bondQty, bondCost);
}
