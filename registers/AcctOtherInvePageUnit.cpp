/*
 * Supplies the table row and entry buttons for accounts of other investments; loading, holdings
 * and totals all come from the kind page base, driven by that row.
 */
#include "AcctOtherInvePageUnit.h"

#include "VtAccount.h"

namespace {

// Kept at namespace scope because the page holds only a reference to it. Setting HoldName and
// BBPrice is what selects the common holdings headers and template.
const TAcctInveKindPage::TKind OtherInveKind{
    .PageName = "AcctOtherInvePage",
    .HelpTopic = "ATOTHERINVE",
    .AllObje = "所有投资",
    .HoldObje = "持仓投资",
    .SelTran = "选中投资明细",
    .UpdatePrice = "投资产品",
    .ObjeCaption = "投资产品",
    .AddType = ttOtherInveBuy,
    .OwnItem = &TAcctInveKindPage::ItemOf<TAcctOtherInveItem>,
    .HoldName = "投资产品",
    .HoldPrice = "市场价格",
    // Gains taken out beyond what was put in leave nothing at cost.
    .ClampCost = true,
    .BBPrice = &TAcctOtherInveItem::CalcBBPrice,
};

} // namespace

TAcctOtherInvePage::TAcctOtherInvePage(QWidget *parent) : TAcctInveKindPage(OtherInveKind, parent)
{
    // All five entries name a button, so none is left for a menu and the menu caption is empty.
    KindActions = BuildEntryActions(
        {
            {"atotherinvebuy", "买入", ttOtherInveBuy, false, false, "btnotherinvebuy"},
            {"atotherinvesell", "卖出", ttOtherInveSell, false, false, "btnotherinvesell"},
            {"atotherinvebonus", "收益/费用", ttOtherInveInex, false, false, "btnotherinvebonus"},
            {"atotherinveadjust", "调整", ttOtherInveAdjust, false, false, "btnotherinveadjust"},
            {"atotherinvereinvest", "再投资", ttOtherInveReInvest, false, false, "btnotherinvereinvest"},
        },
        QString());
}

TAcctOtherInvePage::~TAcctOtherInvePage() = default;
