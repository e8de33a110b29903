/*
 * Narrows the shared income dialog to funds, borrowing the fund listing from the adjustment
 * dialog. The listing gets a function instead of an ID, so it follows the account picked later.
 */
#include "FundBonusTransactFrm.h"

#include "FundAdjustTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TFundBonusTransactForm::TFundBonusTransactForm(QWidget *parent)
    : TInveKindInexForm(parent, otOpenFund, QStringLiteral("基金账户类型与基金类型不匹配！"))
{
    FCheckCurrencyAlways = true;
    SetRowCaption(vclacctida, QStringLiteral("基金账户"));
    SetRowCaption(vclamounta, QStringLiteral("金额"));
    SetRowCaption(vclobjeida, QStringLiteral("基金名称"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    ListHeldFundsThenCatalogue(vclobjeida, [this] { return vclacctida->IntValue(); });
}
