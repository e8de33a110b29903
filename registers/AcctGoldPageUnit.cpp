/*
 * Sets up the shared investment register for gold: a constant table of captions, transaction type
 * and item callbacks goes to the base constructor, then the body adds the buy, sell, bonus and
 * adjust commands.
 */
#include "AcctGoldPageUnit.h"

#include "VtAccount.h"

namespace {

// Designated initializers must follow the order in which TKind declares its fields, so keep that
// order when adding one.
const TAcctInveKindPage::TKind GoldKind{
    .PageName = "AcctGoldPage",
    .HelpTopic = "ATGOLD",
    .AllObje = "所有黄金",
    .HoldObje = "持仓黄金",
    .SelTran = "选中黄金明细",
    .UpdatePrice = "黄金行情",
    .ObjeCaption = "黄金名称",
    .AddType = ttGoldBuy,
    .OwnItem = &TAcctInveKindPage::ItemOf<TAcctGoldItem>,
    .HoldName = "黄金",
    .HoldPrice = "最新行情",
    // A cost below zero is shown.
    .ClampCost = false,
    .BBPrice = &TAcctGoldItem::CalcBBPrice,
};

} // namespace

TAcctGoldPage::TAcctGoldPage(QWidget *parent) : TAcctInveKindPage(GoldKind, parent)
{
    KindActions = BuildEntryActions(
        {
            {"atgoldbuy", "买入", ttGoldBuy, false, false, "btngoldbuy"},
            {"atgoldsell", "卖出", ttGoldSell, false, false, "btngoldsell"},
            {"atgoldbonus", "收益/费用", ttGoldBonus, false, false, "btngoldbonus"},
            {"atgoldadjust", "调整", ttGoldAdjust, false, false, "btngoldadjust"},
        },
        QString());
}

TAcctGoldPage::~TAcctGoldPage() = default;
